// "Audio Levels" (setup screen 31): per processing channel the level trim,
// mute, polarity invert and pink noise; below them the master fader and
// mute, the pink-noise mode and the digital volume. Pink noise is asked for
// with a channel mask ("_PINKNOISE <mask>"); the buttons always show the
// mask the engine keeps in cf.pinkNoise.
//
// Unlike most setup screens this one repaints without the paint lock, and
// every touch or knob action repaints only the control or panel it changed.
#pragma once

#include "setup/setupScreen.h"

#include <QRect>

class setupLv : public setupScreen {
    Q_OBJECT
public:
    // Control ids: fixed controls, then one block of 16 per column row.
    enum {
        idFader = 1, idMasterMute, idMulti, idDvEn, idDvOffset,
        idPink = 100, idLevel = 200, idInv = 300, idMute = 400,
    };
    // Knob targets besides the channel levels 0..15.
    enum { selNone = -1, selDvOffset = 70, selFader = 71 };

    setupLv();

    // Sends "_PINKNOISE <mask>"; cf.pinkNoise is the engine's to write.
    void setPink(int mask);
    // Makes `which` the knob target and repaints the old and new buttons.
    void selectChan(int which, int id);

    // Columns built at construction (at most 16) and their centres.
    int columns() const { return built; }
    int colX(int i) const { return i >= 0 && i < built ? x[i] : -1; }
    int selection() const { return selected; }
    bool multiChannel() const { return multiPink != 0; }

    // Fixed regions that repaint as one.
    static const QRect chanPanel, pinkRow, dvPanel, pinkPanel, masterPanel;
    // Touch zones of the small switches (their labels included).
    static const QRect masterMuteZone, multiZone, dvEnZone;

public slots:
    void changed() override;

protected:
    void onShown() override;
    void onHidden() override;
    bool pressedFirst(QPoint p) override;
    void knobEvent(int delta) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Columns the loops may use now: built columns within cf.numChans.
    int usable() const;
    void tapPink(int i);
    void paintColumns(QPainter& p, const QRect& r);
    void paintPanels(QPainter& p, const QRect& r);

    int built = 0;
    int x[16] = {};
    int selected = selNone;
    int multiPink = 0;
    int prevSelected = 0;   // control id of the previous selection; 0 none
};
