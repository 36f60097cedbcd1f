// Shows a text in the panel's error box (red, yellow text), when there is
// one; the one way the setup screens report a failure to the operator.
#pragma once

#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/errorBox.h"

template <class Text>
void tellError(const Text& text)
{
    if (err)
        err->on(text, fixedColors::errorFill(), fixedColors::errorText());
}
