// "Access Control" (setup screen 34): the network-command password and the
// setup password, always shown masked (one "*" a character) and typed on
// the masked keyboard, and "ReLock Setup", which ends the setup login at
// once so that the next entry into the setup asks for the password again.
// The page asks the engine for both passwords when it is built; every close
// of the keyboard, Ok or Cancel, sends both back. The knob does nothing.
#pragma once

#include "setup/setupScreen.h"

#include <QMetaObject>

class setupPw : public setupScreen {
    Q_OBJECT
public:
    enum { idNetCmd = 1, idSetup, idRelock };

    setupPw();

    // A password as the page shows it.
    static QString masked(const char* field, int size);

    void pressedOp();
    void pressedSetup();

public slots:
    void changed() override;
    // The keyboard closed (Ok or Cancel).
    void kbok();

protected:
    void knobTurned(int) override {}
    void pressed(const controlSet::hit& h) override;
    void paintScreen(QPainter& p) override;

private:
    void edit(const char* title, char* field, int size);
    QMetaObject::Connection kbConnection;
};
