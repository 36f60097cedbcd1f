// "Matrix and Routing" (setup screen 6, digital sources): the shared matrix
// decoder and bass enhancement switches, with a fixed note that the matrix
// decoder is for the L/R pair only. Taps only; the screen never takes the
// knob. It draws in fixed colours, not the theme's.
#pragma once

#include "setup/setupScreen.h"

class setupMatrix : public setupScreen {
    Q_OBJECT
public:
    enum { idMatrix = 1, idObe };

    setupMatrix();

protected:
    void syncControls() override;
    void pressed(const controlSet::hit& h) override;
    void paintScreen(QPainter& p) override;
};
