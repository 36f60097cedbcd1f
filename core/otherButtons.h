// The touch screen only ever presses the left button; a mouse (on a
// development unit, or through a remote viewer) has others. This filter gives
// a press of any other button one meaning on every widget it watches:
//
// - let go where it went down (it wandered at most `slop` pixels), it is a
//   touch: when the button comes up, the widget receives a left press and a
//   left release at the point where the button went down;
// - moved further, it touches nothing; with the right button it turns the
//   knob, one step for every 10 pixels of horizontal movement since the
//   last step, through the knob hub like the real knob.
//
// The widget's own press handlers therefore only ever see left presses.
#pragma once

#include <QObject>
#include <QPointF>

class QMouseEvent;
class QWidget;

class otherButtons : public QObject {
public:
    // Watches w's mouse input for as long as w lives.
    static void watch(QWidget* w);

    static constexpr int slop = 3;            // pixels a touch may wander
    static constexpr int pixelsPerStep = 10;  // horizontal drag per knob step

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit otherButtons(QWidget* w);
    bool pressed(QMouseEvent* m);
    bool moved(QMouseEvent* m);
    bool released(QMouseEvent* m);
    void follow(QPointF at);

    QWidget* widget;
    Qt::MouseButton held = Qt::NoButton;
    Qt::KeyboardModifiers modifiers;
    QPointF downAt;
    QPointF downGlobal;
    bool dragging = false;   // moved past the slop: no touch
    int dragX = 0;           // x of the last knob step
};
