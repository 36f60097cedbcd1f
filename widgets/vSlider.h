// Painted vertical slider with a label and a dB readout; values are in
// tenths of a dB, min below zero and max above.
#pragma once

#include <QRect>
#include <QString>

class QPainter;

class vSlider {
public:
    // Placed by its centre; range -60..60.
    vSlider(int cx, int cy, int w, int h, QString label);

    void setRange(int min, int max);
    // selected: this is the slider the knob moves now. A value outside the
    // range is drawn and read out as the nearest end.
    void draw(QPainter* p, int value, int selected);

    // The dB readout of a value, e.g. -35 -> "-3.5dB".
    static QString readout(int value);
    // Centre of the thumb for a value (y), within the track for any value.
    int thumbY(int value) const;
    // The value held within the range.
    int held(int value) const;

    QRect rect;
    QString label;
    int min = -60;
    int max = 60;
};
