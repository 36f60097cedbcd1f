// "SNMP Agent" (setup screen 58): the agent mode (Disabled, v1, v2), the
// manager's address and the read-only and read-write community names, all
// kept in the block and named to the engine with the one notice
// "^SNMPVERSION" after every change: a mode touched (even the current one)
// and every close of the keyboard, Ok or Cancel. Community names are shown
// and typed masked, one "*" per character. No knob, no timer.
#pragma once

#include "setup/setupScreen.h"

#include <QMetaObject>
#include <QString>

class setupSnmp : public setupScreen {
    Q_OBJECT
public:
    enum { idManager = 1, idRoCommunity, idRwCommunity, idDisabled, idV1, idV2 };

    setupSnmp();

    // One "*" per character of a block text.
    static QString masked(const char* field, size_t size);

public slots:
    void changed() override;
    // The keyboard closed (Ok or Cancel).
    void kbok();

protected:
    void pressed(const controlSet::hit& h) override;
    void paintScreen(QPainter& p) override;

private:
    void openKeyboard(int id);
    QMetaObject::Connection kbConnection;
};
