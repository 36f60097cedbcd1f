// Speaker filters (setup screen 14): nine filters per processing channel,
// each a frequency, a Q and a gain, the master switch of all speaker
// filters and the Q rule (constant Q, with a minimum Q by frequency, or
// constant bandwidth). The nine filters of the current channel are drawn as
// translucent bells over 20 Hz..20 kHz and +12..-60 dB.
//
// Knob and key edits only mark the change; the 100 ms tick announces any
// number of them with one "^SPKFILT". The master switch is announced at
// once, the Q rule with "^AEQCALC". When an action leaves any stored Q
// different from before (the minimum-Q rule raises Qs of every channel),
// "^SPKFILT" follows at the next tick; an action whose net effect is nil
// stays silent.
//
// The frequency box holds the text the operator edits (red while it is not
// a frequency in range); it is set from the stored value on a channel or
// filter change and by the keyboard.
#pragma once

#include "setup/filterCurves.h"
#include "setup/setupScreen.h"

#include <QMetaObject>
#include <QRect>
#include <array>
#include <cstdint>
#include <string>

class QTimer;

class setupSpkFilt : public setupScreen {
    Q_OBJECT
public:
    enum {
        idPrev = 1, idChan, idNext, idPink, idFilter, idEnable, idFreq, idQ, idGain, idMode,
    };
    enum class focusOn { none, filter, freq, q, gain };

    setupSpkFilt();
    ~setupSpkFilt() override;

    // Keeps st.curChannel within 1..cf.numChans (at most 16 channels).
    void sanitize();
    // Makes ch the current channel and the screen's channel.
    void setChannel(int ch);
    // The minimum-Q rule over every channel while cf.aeqCalc is 0; the
    // number of Qs raised.
    int checkLimits();
    // "^SPKFILT".
    void updateToMgr();

    // The filter shapes (their cache and drawing live in filterCurves).
    void toCoords(float freq, float gain, int* x) { filterCurves::toCoords(freq, gain, x); }
    void setHG(std::string label, int freq) { curves.setHG(std::move(label), freq); }
    void calcFiltCurve(int slot, int filter);
    void updateCurve(int filter);
    void updateCurves(int filter);
    void plotFilterCurves(QPainter* painter, const QRect& dirty);

    // The 100 ms tick: marked edits are announced.
    void tick();
    QTimer* tickTimer() const { return timer; }

    void knobEvent(int delta) override;
    void keyEvent(int key, int ch) override;

    // The minimum Q x10 at a frequency in constant-Q mode (0: none).
    static int minimumQ(int freq);

    int channel() const { return chan; }
    int selected() const { return sel; }
    focusOn focused() const { return focus; }
    bool pending() const { return sendPending != 0; }
    const QString& freqText() const { return freqBox; }
    bool freqRed() const { return freqBoxRed; }
    const filterCurves& shapes() const { return curves; }

    static const QRect leftPanel, filterPanel, freqLabelRect, plotRect, plotBand;

public slots:
    void changed() override;
    void kbok();

protected:
    void onShown() override;
    void onHidden() override;
    bool pressedFirst(QPoint p) override;
    void channelPicked(int ch) override;
    bool focusNextPrevChild(bool) override { return false; }
    void paintEvent(QPaintEvent* e) override;

private:
    using qTable = std::array<int32_t, 24 * 9>;
    static qTable storedQs();
    // Marks the edit for the tick when the action changed any stored Q.
    void markQs(const qTable& before);
    int channels() const;
    struct spkFilter* filter();
    void setFreqText(const QString& text, bool red);
    void pressButton(QPoint p);
    void pressFreq();
    void paintPlot(QPainter& p, const QRect& r);
    void paintButtons(QPainter& p, const QRect& r);

    int chan = 0;             // the screen's channel, 0 when there is none
    int sel = 0;
    focusOn focus = focusOn::none;
    int sendPending = 0;
    bool qsRaised = false;    // the pending notice carries Qs the rule raised
    int64_t lastFreqTap = 0;
    char freqEntry[32] = {};
    QString freqBox;          // the frequency box's text, red while out of range
    bool freqBoxRed = false;
    filterCurves curves;
    QTimer* timer = nullptr;
    QMetaObject::Connection kbConnection;
};
