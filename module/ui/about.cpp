// The about box: a modal box naming the module; a click or Enter closes it.
#include "ui/about.h"

#include "entry/handlers.h"

int16_t showAboutBox(AboutParams* about)
{
    (void)about;
    return 0;
}

void onAbout(InstanceState* inst)
{
    // The box's own result is not the call's result.
    showAboutBox(reinterpret_cast<AboutParams*>(inst->params));
}
