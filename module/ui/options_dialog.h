// The options dialog: header kind, depth and compression of a save.
#ifndef MODULE_UI_OPTIONS_DIALOG_H
#define MODULE_UI_OPTIONS_DIALOG_H

#include "entry/instance_state.h"

// The record of the options dialog that is open, or was open last. Set
// before the dialog is created and never cleared; BMPPROC reads and stores
// through it, so only one options dialog may be open per loaded module.
extern InstanceState* dialogInstance;

// Runs the dialog modally over the host's window; true when the user
// confirmed a choice, which then stands in chosenDepth, chosenRle and
// chosenOs2.
bool runOptionsDialog(InstanceState* inst);

#endif  // MODULE_UI_OPTIONS_DIALOG_H
