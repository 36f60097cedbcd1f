// Audio Format Setup: the current format and the start-up format, chosen
// from the engine's format table, and the buttons to the screens that edit
// the current format and the format collection.
#pragma once

#include "setup/setupScreen.h"

class setupAudio : public setupScreen {
    Q_OBJECT
public:
    enum control {
        idFormat = 1, idStartup, idEditFormats, idAssign, idSource, idFormatOptions, idEq,
        idProfile, idLevels,
    };
    static constexpr const char* lastFormat = "Last Format";

    setupAudio();

public slots:
    void changed() override;

protected:
    void pressed(const controlSet::hit& h) override;
    void paintScreen(QPainter& p) override;

private:
    void fillStartup();
};
