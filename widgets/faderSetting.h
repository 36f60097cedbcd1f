// The master fader panel of the main screen: the fader in large digits on a
// near-black square (red while muted), and the knob rule that turns knob
// steps into fader changes. Not a widget: its screen paints it and hands it
// the knob.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QPainter;

class faderSetting : public QObject {
    Q_OBJECT
public:
    // The fader runs 0..100 (tenths of the scale); above that it has no
    // value yet (101 at every start) and the panel shows no number.
    static constexpr int maxFader = 100;

    explicit faderSetting(QRect r);

    void draw(QPainter* p);
    // One knob step is one tenth. Turning up while muted asks the engine to
    // unmute first; a changed fader is written and announced.
    void knobEvent(int delta) { turn(delta); }
    // Knob steps on the fader of the block (both main screens).
    static void turn(int delta);

    // The number shown for a fader value: "10" at the top, else "%3.1f".
    static QString valueText(int fader);

    QRect rect;
};
