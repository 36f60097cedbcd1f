// Touches as the panel's touch screen delivers them: a left-button press,
// release, or both, sent straight to a widget at a point of its own; and
// what a mouse adds: clicks and drags with any button.
#pragma once

#include <QPoint>
#include <Qt>
#include <initializer_list>

class QWidget;

namespace pointerEvents {

void press(QWidget* w, QPoint at);
void release(QWidget* w, QPoint at);
void tap(QWidget* w, QPoint at);

// A press and a release of the button at one point.
void click(QWidget* w, QPoint at, Qt::MouseButton button);
// The button pressed at the first point, moved through the others and let
// go at the last.
void drag(QWidget* w, Qt::MouseButton button, std::initializer_list<QPoint> through);

} // namespace pointerEvents
