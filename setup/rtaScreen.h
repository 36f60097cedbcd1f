// Base of the setup screens that put the real-time analyser above their
// own controls (the third-octave and the parametric EQ).
//
// It owns the analyser, drawn in analyserRect (800 pixels wide), and runs
// what both screens do around it:
// - no heading; the knob arrows 120 pixels lower; the analyser starts on
//   the line output;
// - the knob and keyboard follow the keyboard focus, not show and hide, and
//   come back when the "RTA Options" pop-up closes;
// - the channel picker (setupScreen's pickChannel);
// - startAnalyser() on show ("*REG RTA", "^RTA" on, the engine's analyser
//   refreshes to rtaChanged()), stopAnalyser() on hide;
// - pink noise played into the EQ channel `chan` (0 when none).
#pragma once

#include "setup/setupScreen.h"

#include <QRect>
#include <QString>
#include <memory>

class rta;

class rtaScreen : public setupScreen {
    Q_OBJECT
public:
    ~rtaScreen() override;

    rta* analyser() const { return rtaView.get(); }
    int eqChan() const { return chan; }

public slots:
    // The engine has new analyser readings.
    virtual void rtaChanged() = 0;

protected:
    rtaScreen(const char* context, const QRect& analyserRect);

    void startAnalyser();
    void stopAnalyser();
    void openOptions();
    // A press on the analyser: its range or averaging; repaints it.
    void pressAnalyser(QPoint p);
    // Pink noise on into `chan`, or off; false (nothing sent) when it is
    // off and there is no EQ channel to play into.
    bool togglePink();
    // Moves running pink noise to `chan`.
    void followPink();

    // The name of processing channel c0 (0-based) from the block.
    static QString channelName(int c0);

    bool focusNextPrevChild(bool) override { return false; }
    bool eventFilter(QObject* watched, QEvent* e) override;

    const QRect analyserRect;
    std::unique_ptr<rta> rtaView;
    int chan = 0;   // the EQ channel, 0 when none
};
