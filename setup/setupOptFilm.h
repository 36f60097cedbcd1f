// "Film Card Setup" (setup screen 10, optical source): sets up the optical
// sound-track card. While shown the main output is muted and the engine
// runs the card in the test mode of the current tab. Four tabs, chosen with
// the radios on the left, fill the right half:
//
//   Slit Loss EQ   frequency, Q and gain of the slit-loss filter per
//                  projector and side, over the analyser's 1k..20k bands
//   Optical Gain   both sides' gains per projector, by knob or Auto Adjust
//                  (five seconds after the tap, from 16 averaged readings)
//   Azimuth        the engine's 256 x 256 scope grid, ten times a second,
//                  each lit cell lowered by one per paint (persistence)
//   Digital Soundtrack Input   None, digital or analog channels 1->8
//
// A tab timer ticks with the tab's period; each tick samples the optical
// level readings into two rings of 16. Repaints of one parameter button or
// of the scope alone skip the rest of the screen.
#pragma once

#include "setup/setupScreen.h"
#include "setup/slitAnalyser.h"

#include <QPoint>
#include <QRect>
#include <cstdint>


class setupOptFilm : public setupScreen {
    Q_OBJECT
public:
    enum { tabSlit = 0, tabGain = 1, tabAz = 2, tabInput = 3 };
    enum {
        idSlitTab = 1, idGainTab, idAzTab, idInputTab, idMute,
        idAuto, idGainProj, idGainLeft, idGainRight,
        idAzProj,
        idSlitProj, idSlitSide, idFreq, idQ, idSlitGain,
        idNoneInput, idDigitalInput, idAnalogInput,
    };

    static const QRect& azRect;  // the scope (azScope), (512,96)-(767,351)

    // The tab timer; tests put fakes here. start returns the timer's id.
    static int (*startTick)(QObject* owner, int ms);
    static void (*stopTick)(QObject* owner, int id);

    static constexpr int autoTicks = 25;    // Auto Adjust countdown

    setupOptFilm();

    int currentTab() const { return tab; }
    int tickTimerId() const { return timerId; }
    int tickPeriod() const { return period; }
    int autoCountdown() const { return autoCount; }
    int averageLeft() const { return avgL; }
    int averageRight() const { return avgR; }
    int slitSideNow() const { return slitSide; }
    int reference() const { return analyser.reference(); }
    // The period of a tab's timer, ms.
    static int periodOf(int tab);
    // The row of the per-projector fields: 0 while cf.proj is 0, else 1.
    static int projRow();

    // Applies (non-zero) or ends the optical test mode of the current tab.
    void setupMode(int on);
    // Restarts the tab timer with the current tab's period.
    void setTimer();
    // One tab tick: what the timer runs.
    void tick();
    // A level's bar position in the analyser view: 0 top, 200 bottom
    // (may lie outside; callers clamp), against the reference last drawn.
    int dbToPos(float dB) const { return analyser.dbToPos(dB); }
    // Sets the reference as drawRta does, from the block's bands.
    void takeReference() { analyser.takeReference(); }
    // Top of a level bar's green part for a reading (clamped to 0..80).
    static int barTop(int y, int reading);

    void knobEvent(int delta) override;

public slots:
    void rtaChanged();

protected:
    void onShown() override;
    void onHidden() override;
    void timerEvent(QTimerEvent* e) override;
    bool pressedFirst(QPoint p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QRect zone(int id) const;
    bool hit(int id, QPoint p) const { return zone(id).contains(p); }
    void chooseTab(int t);
    void toggleProj();

    void gainTick();
    void autoAdjust();
    void pressGain(QPoint p);
    void pressAz(QPoint p);
    void pressSlit(QPoint p);
    void pressInput(QPoint p);
    void knobGain(int delta);
    void knobSlit(int delta);

    void paintFrame(QPainter& p);
    void paintGain(QPainter& p);
    void paintAz(QPainter& p, const QRect& update);
    void paintSlit(QPainter& p, const QRect& update);
    void paintInput(QPainter& p);
    void drawRta(QPainter& p);
    void drawBar(QPainter& p, int x, int y, int reading);
    bool partialUpdate(const QRect& update) const;
    QString gainText(int side) const;
    QString paramText(int id) const;

    int tab = tabGain;
    int timerId = 0;
    int period = 0;
    int ringL[16];
    int ringR[16];
    int ringPos = 0;
    int avgL = 255;     // as the rings start: an empty bar
    int avgR = 255;
    int autoCount = -1;
    int gainSide = 0;
    int slitParam = 0;
    int slitSide = 0;
    int slitSelBtn = 0;     // control id of the selected parameter, 0 none
    slitAnalyser analyser;  // holds rtaRef
};
