// The master fader panel of the main screen (temporary interface, until the
// panel itself lands): not a widget, painted by its owner.
#pragma once

#include <QObject>
#include <QRect>

class QPainter;

class faderSetting : public QObject {
public:
    explicit faderSetting(QRect r) : rect(r) {}
    void draw(QPainter* p);
    void knobEvent(int delta);

    QRect rect;
};
