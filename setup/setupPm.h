// Parametric EQ (setup screen 28): three filters per processing channel,
// each with an on/off switch, a centre frequency, a Q and a gain, edited by
// touch, knob and keyboard for one channel at a time and drawn as shaded
// shapes on a frequency plot below the real-time analyser.
//
// As on the third-octave EQ screen, the channel number (st.curChannel)
// names an output while the analyser listens to the line output; the EQ
// channel is then the processing channel feeding it (eqChannel). An EQ
// channel outside 1..16 shows no values and takes no edits or pink noise.
//
// Knob edits are announced at once ("^PFILT <EQ channel>"); a keyboard entry
// at the next 100 ms tick. The knob belongs to the screen while it has the
// keyboard focus.
#pragma once

#include "setup/filterCurves.h"
#include "setup/rtaScreen.h"

#include <QMetaObject>
#include <QRect>
#include <cstdint>
#include <string>

class QTimer;

class setupPm : public rtaScreen {
    Q_OBJECT
public:
    enum {
        idPrev = 1, idChan, idNext, idPink, idInput, idRtaOpt,
        idFilter, idOn, idFreq, idQ, idGain,
    };
    // What the knob edits.
    enum { focusNone = -1, focusFilter = 102, focusFreq = 103, focusQ = 104, focusGain = 105 };

    setupPm();
    ~setupPm() override;

    // Makes `channel` the screen's channel number (kept within range by
    // the callers) and its EQ channel current.
    void setChannel(int channel);
    // "^PFILT <EQ channel>".
    void updateToMgr();

    // The filter shapes (their cache and drawing live in filterCurves).
    void toCoords(float freq, float gain, int* x) { filterCurves::toCoords(freq, gain, x); }
    void setHG(std::string label, int freq);
    void calcFiltCurve(int slot, int filter);
    void updateCurve(int filter);
    void updateCurves(int filter);
    void plotFilterCurves(QPainter* painter, const QRect& dirty);

    // The 100 ms tick: a pending keyboard entry is announced.
    void tick();
    QTimer* tickTimer() const { return timer; }

    void knobEvent(int delta) override;

    int selected() const { return sel; }
    int focused() const { return focus; }
    const filterCurves& shapes() const { return curves; }
    const char* freqText() const { return freqEntry; }

    static const QRect ctlRect, plotBand, rtaRect, leftPanel, filterPanel, plotRect;
    static const QRect prevZone, nextZone;

public slots:
    void rtaChanged() override;
    void changed() override;
    void kbok();

protected:
    void onShown() override;
    void onHidden() override;
    bool pressedFirst(QPoint p) override;
    void channelPicked(int channel) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void pressStrip(QPoint p);
    void pressFreq();
    void paintPlot(QPainter& p, const QRect& r);
    void paintStrip(QPainter& p);
    // The selected filter of the EQ channel; null without one.
    struct pFilter* filter();

    int sel = 0;
    int focus = focusNone;
    int64_t lastFreqTap = 0;
    char freqEntry[32] = {};
    filterCurves curves;
    int sendPending = 0;
    QTimer* timer = nullptr;
    QMetaObject::Connection kbConnection;
};
