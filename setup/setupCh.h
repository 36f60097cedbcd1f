// "Channel Names" (setup screen 29): one row per processing channel - a
// caption, a name button that opens the keyboard on the channel's name in
// the block, and a "Vu" toggle choosing whether the channel's meter shows.
// The rows are built once, from cf.numChans when the screen is made (one
// centred column for 8 channels, two of eight otherwise); paints and
// touches never go past them. Every close of the keyboard, Ok or Cancel,
// sends "^CHANNAMES"; every toggle sends "^VUCHANS". No knob.
#pragma once

#include "setup/setupScreen.h"

#include <QMetaObject>

class setupCh : public setupScreen {
    Q_OBJECT
public:
    enum { idName = 100, idVu = 200 };   // + channel index
    static constexpr int maxRows = 16;

    setupCh();

    // The rows built: cf.numChans when made, within 0..16.
    int rows = 0;

    // The centre x of a row's caption, name button and "Vu" button for a
    // channel count and a channel.
    struct rowX {
        int caption, name, vu;
    };
    static rowX columnX(int numChans, int channel);
    static int rowY(int channel) { return 65 + 46 * (channel % 8); }
    static QRect captionRect(int numChans, int channel);

    // Opens the keyboard on channel i's name.
    void pressed(int channel);

public slots:
    void changed() override;
    // The keyboard closed (Ok or Cancel).
    void kbok();

protected:
    void pressed(const controlSet::hit& h) override;
    void pressedElse(QPoint p) override;
    void paintScreen(QPainter& p) override;

private:
    int shownRows() const;
    int builtFor = 0;   // cf.numChans when the rows were built
    QMetaObject::Connection kbConnection;
};
