// The fixed colours the setup screens name for their own purposes, each
// one of the panel's colour roles (widgets/paintKit.h).
#pragma once

#include "widgets/paintKit.h"

#include <QColor>

namespace fixedColors {

// Black ink: captions on the light buttons, outlines and texts on light
// fills.
inline QColor ink() { return paintKit::colour(paintKit::role::caption); }

// The panel of a question or notice drawn over a screen.
inline QColor panelFill() { return paintKit::colour(paintKit::role::highlight); }

// The error box: red, with yellow text.
inline QColor errorFill() { return paintKit::colour(paintKit::role::alarm); }
inline QColor errorText() { return paintKit::colour(paintKit::role::highlight); }

} // namespace fixedColors
