// The message record of every System V queue of the system: the engine's
// notice queue (type 1) and the command queue pair of execHost (types 78
// for a request, 79 for a reply).
#pragma once

struct ipcMsg {
    long mtype;
    char mtext[2048];
};
