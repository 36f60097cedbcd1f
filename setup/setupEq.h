// Third-octave EQ (setup screen 26): for one channel at a time the 31 band
// gains from 20 Hz to 20 kHz, the bass and treble shelves and the channel
// level; for all channels the two shelf corners and the EQ switch. The
// upper half shows the real-time analyser, subscribed while the screen is
// shown; the operator picks its input (Mic, Line In, Line Out) and channel
// and can play pink noise into the channel being equalised.
//
// The channel number (st.curChannel) names an output while the analyser
// input is Line Out; the EQ channel is then the processing channel feeding
// it (eqChannel). An EQ channel outside 1..16 shows no values and takes no
// edits or pink noise.
//
// The knob and keyboard belong to the screen while it has the keyboard
// focus. Painting goes by areas: a repaint of one slider or corner button
// draws that control alone.
#pragma once

#include "core/blockValue.h"
#include "setup/rtaScreen.h"

#include <QRect>
#include <string>

class setupEq : public rtaScreen {
    Q_OBJECT
public:
    enum {
        idChan = 1, idPrev, idNext, idPink, idEq, idInput, idRtaOpt,
        idLevel, idBass, idTreble, idBassCorner, idTrebleCorner,
    };
    // Selection codes besides the bands 0..30.
    enum { selNone = -1, selBass = 102, selTreble = 103, selLevel = 104,
           selBassCorner = 105, selTrebleCorner = 106 };

    setupEq();
    ~setupEq() override;

    // Band label and x offset from its centre frequency.
    void setBar(std::string label, int freq, int index);
    // Makes `channel` the screen's channel number (ignored outside
    // 1..cf.numOutputs) and moves pink noise with it.
    void setChannel(unsigned channel);

    int selection() const { return currentBar; }
    int barX(int b) const { return b >= 0 && b < 31 ? bars[b].x : -1; }
    const std::string& barLabel(int b) const { return bars[b].label; }
    // Top of band bar b for a gain in tenths of a dB (392 = no bar); a gain
    // outside -6..6 dB is drawn as the nearest end.
    static int barTop(int gain) { return 342 + (-100 * blockValue::clamp(gain, -60, 60)) / 120; }
    // Baseline start x of the band readout.
    int readoutX(int b) const { return b < 16 ? bars[b].x + 70 : bars[b].x; }

    void keyEvent(int key, int ch) override;
    void knobEvent(int delta) override;

    static const QRect ctlRect, barsRect, rtaRect;

    // The third-octave bands: centre frequency and label.
    struct band {
        int freq;
        const char* label;
    };
    static const band bandTable[31];

public slots:
    void rtaChanged() override;
    void changed() override;

protected:
    void onShown() override;
    void onHidden() override;
    bool pressedFirst(QPoint p) override;
    void channelPicked(int channel) override;
    void paintEvent(QPaintEvent* e) override;

private:
    struct bar {
        std::string label;
        int x = 0;
    };
    // The gain of band b of the screen's EQ channel, held within its range.
    int gain(int b) const;
    void pressStrip(QPoint p);
    void stepChannel(int delta, int limit);
    // The painting areas; false when the paint stops after the area.
    bool paintControls(QPainter& p, const QRect& r);
    void paintBars(QPainter& p);
    void paintStrip(QPainter& p);

    bar bars[31];
    int currentBar = selNone;
};
