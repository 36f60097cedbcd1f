// The record of every System V message queue of the system.
#pragma once

struct ipcMsg {
    long mtype;
    char mtext[2048];
};
