// Audio EQ Setup: the current EQ set, chosen from the engine's EQ-set
// table, and the buttons to the EQ-set editor, room correction (where the
// model offers it), levels, third-octave and parametric EQ and the copy
// and clear of EQ; the EQ buttons turn green while that EQ is active.
#pragma once

#include "setup/setupScreen.h"

struct SharedConfig;

class setupEqSet : public setupScreen {
    Q_OBJECT
public:
    enum control {
        idEqSet = 1, idEditEqs, idDirac, idLevels, idThirdOctave, idParametric, idCopyClear,
    };

    setupEqSet();

    // Room correction is offered unless the model is 22, or 25 without
    // the option.
    static bool diracOffered(const SharedConfig& c);

public slots:
    void changed() override;

protected:
    void pressed(const controlSet::hit& h) override;
    void paintScreen(QPainter& p) override;

private:
    void showDirac();
};
