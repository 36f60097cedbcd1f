// The colour theme that the widgets draw with: the current one, or the
// built-in colours while none has been loaded yet.
#pragma once

#include "core/guiColors.h"

const GuiColors& themeColors();
