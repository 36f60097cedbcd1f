// Chief header: the process-wide objects of zk47app.
// Each is a plain global pointer, null until its creator runs.
#pragma once

#include "sharedBlock.h"
#include "state.h"
#include "util.h"

class QApplication;
class ZkUtil;
class zkNet;
class zkIpc;
class zkKnob;
class zkCmd;
class screenManager;
class alertBox;
class errorBox;
class zkSs;
class kb;
class chanSel;
class rtaOptions;
class automation;

extern QApplication* app;
extern ZkUtil* util;
extern zkNet* net;
extern zkIpc* ipc;
extern zkKnob* knob;
extern zkCmd* cmdProc;
extern screenManager* sm;
extern alertBox* alert;
extern errorBox* err;
extern zkSs* ss;
extern kb* keyboard;
extern chanSel* chSel;
extern rtaOptions* rtaOpts;
extern automation* aut;
