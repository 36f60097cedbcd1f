/*
 * Defines the program-wide object pointers, each null at start; command handlers test several of
 * them before use.
 */
#include "zk.h"

QApplication* app = nullptr;
ZkUtil* util = nullptr;
zkNet* net = nullptr;
zkIpc* ipc = nullptr;
zkKnob* knob = nullptr;
zkCmd* cmdProc = nullptr;
screenManager* sm = nullptr;
alertBox* alert = nullptr;
errorBox* err = nullptr;
zkSs* ss = nullptr;
kb* keyboard = nullptr;
chanSel* chSel = nullptr;
rtaOptions* rtaOpts = nullptr;
automation* aut = nullptr;
