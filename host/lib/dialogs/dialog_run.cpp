// What every dialog run answers unless its front end knows better.
#include "dialogs/dialog_front_ends.h"

namespace zq {

DialogRun::~DialogRun() = default;

std::optional<std::string> DialogRun::refusal(int16_t) const
{
    return std::nullopt;
}

std::vector<std::string> DialogRun::shownTexts() const
{
    return {};
}

}  // namespace zq
