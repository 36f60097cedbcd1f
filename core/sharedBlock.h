// Attachment of the block shared with the engine.
#pragma once

#include "sharedConfig.h"

extern SharedConfig* cf;

// Attaches (or creates and zeroes) the block, sets cf and resets the
// start-up fields. Ends the process with status 1 when no block of the
// right size can be had.
int initCf();
