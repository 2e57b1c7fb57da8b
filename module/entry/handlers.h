// The handler of every selector. Each takes the InstanceState with params
// already set and reports only through its result field.
#ifndef MODULE_ENTRY_HANDLERS_H
#define MODULE_ENTRY_HANDLERS_H

#include "entry/instance_state.h"

// entry/prepare.cpp
void onReadPrepare(InstanceState* inst);
void onOptionsPrepare(InstanceState* inst);
void onOptionsContinue(InstanceState* inst);
void onOptionsFinish(InstanceState* inst);
void onEstimatePrepare(InstanceState* inst);
void onWritePrepare(InstanceState* inst);

// ui/about.cpp
void onAbout(InstanceState* inst);

// read/read_start.cpp, read/read_rows.cpp
void onReadStart(InstanceState* inst);
void onReadContinue(InstanceState* inst);
void onReadFinish(InstanceState* inst);

// ui/options_start.cpp
void onOptionsStart(InstanceState* inst);

// write/estimate.cpp
void onEstimateStart(InstanceState* inst);
void onEstimateContinue(InstanceState* inst);
void onEstimateFinish(InstanceState* inst);

// write/write_start.cpp, write/write_rows.cpp
void onWriteStart(InstanceState* inst);
void onWriteContinue(InstanceState* inst);
void onWriteFinish(InstanceState* inst);

#endif  // MODULE_ENTRY_HANDLERS_H
