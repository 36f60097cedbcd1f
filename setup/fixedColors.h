// Fixed colours of the setup screens that the theme has no entry for. The
// screens name them here instead of writing colour values of their own.
#pragma once

#include <QColor>

namespace fixedColors {

// Black ink: captions on the light buttons, outlines and texts on light
// fills.
inline QColor ink() { return QColor(Qt::black); }

// The panel of a question or notice drawn over a screen.
inline QColor panelFill() { return QColor(Qt::yellow); }

// The error box: red, with yellow text.
inline QColor errorFill() { return QColor(Qt::red); }
inline QColor errorText() { return QColor(Qt::yellow); }

} // namespace fixedColors
