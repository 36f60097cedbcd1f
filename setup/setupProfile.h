// Channel Profile Setup: the current channel profile, chosen from the
// engine's profile table, and the buttons to the profile editor, channel
// names, routing and crossovers and channel delays.
#pragma once

#include "setup/setupScreen.h"

class setupProfile : public setupScreen {
    Q_OBJECT
public:
    enum control { idProfile = 1, idEditProfiles, idChanNames, idRouting, idChanDelays };

    setupProfile();

public slots:
    void changed() override;

protected:
    void pressed(const controlSet::hit& h) override;
    void paintScreen(QPainter& p) override;
    void knobEvent(int delta) override;
};
