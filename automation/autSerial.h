// The serial setup screen (screen 48): baud rate, data bits, parity and the
// serial command mode of "RS232 Port A". Each choice is written into the
// block and announced with "^SERIAL2", the one notice of the four fields;
// a choice the block already holds sends nothing. A command mode forces
// its port settings (8 data bits, 115200 baud for the ZK47 modes, 9600 for
// the others), and every change of mode is announced, since the engine
// reads the fields only when the notice arrives.
#pragma once

#include "setup/setupScreen.h"

class autSerial : public setupScreen {
    Q_OBJECT
public:
    autSerial();

    enum { idBaud = 1, idDataBits, idParity, idMode };

    // The rate a command mode forces (its data bits are always 8).
    static int forcedBaud(int mode);
    // The parity shown while none has been chosen (cf.serialParity 0).
    static int defaultParity(int dataBits);

    void knobEvent(int delta) override;

public slots:
    // Sets the four lists from the block and repaints.
    void changed() override;

protected:
    void pressed(const controlSet::hit& h) override;
    void paintScreen(QPainter& p) override;

private:
    void choose(int id, int value);
};
