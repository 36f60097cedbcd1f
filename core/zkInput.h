// Base of the screens and overlays that take knob and key input.
#pragma once

#include <QFrame>

class QKeyEvent;
class QMouseEvent;

class zkInput : public QFrame {
    Q_OBJECT
public:
    zkInput();

    // Run first by a screen's own press handler; 1 = the press was taken.
    int mouseHandler(QMouseEvent* e);
    void grabKnob();
    void releaseKnob();

    virtual void knobEvent(int delta);
    virtual void keyEvent(int key, int ch);
    virtual void configChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
