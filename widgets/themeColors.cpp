/*
 * Returns the loaded theme, or a static default GuiColors.
 */
#include "themeColors.h"

#include "core/state.h"

const GuiColors& themeColors()
{
    if (st.theme)
        return *st.theme;
    static const GuiColors builtIn;
    return builtIn;
}
