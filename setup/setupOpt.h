// "Optical Card Film Options" (setup screen 11, source Optical): the film
// optical audio type (None, Mono, A-Type, SR) and, for every type but Mono,
// the shared matrix decoder and bass extension switches, with a small
// diagram of the outputs they give. Taps only; the screen never takes the
// knob.
#pragma once

#include "setup/setupScreen.h"

#include <QString>

class setupOpt : public setupScreen {
    Q_OBJECT
public:
    enum { idNone = 1, idMono, idAType, idSR, idMatrix, idObe };

    setupOpt();

    // The text of the output box for a type and the two switches.
    static QString boxText(int nrMode, int matrixEn, int obeEn);

protected:
    void syncControls() override;
    void pressed(const controlSet::hit& h) override;
    void paintScreen(QPainter& p) override;

private:
    void paintDiagram(QPainter& p, int nrMode, int matrixEn, int obeEn);
};
