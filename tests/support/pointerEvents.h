// Touches as the panel's touch screen delivers them: a left-button press,
// release, or both, sent straight to a widget at a point of its own.
#pragma once

#include <QPoint>

class QWidget;

namespace pointerEvents {

void press(QWidget* w, QPoint at);
void release(QWidget* w, QPoint at);
void tap(QWidget* w, QPoint at);

} // namespace pointerEvents
