// "Copy/Clear EQ" (setup screen 45): copies one channel's third-octave
// bands, bass, treble and parametric filters onto another, clears them on
// one channel (the two include ticks choose which), or clears them on all
// sixteen channels; then asks the shell to go back (cs(60)). Nothing is
// written for a channel index outside the block's 16 channels. There is no
// confirmation: the action runs on the first tap.
#pragma once

#include "setup/setupScreen.h"

class setupEqCopy : public setupScreen {
    Q_OBJECT
public:
    enum { idFrom = 1, idTo, idAction, idCancel, idInclPf, idInclEq, idCopy, idClearChan, idClearAll };
    enum { modeCopy = 0, modeClearChan = 1, modeClearAll = 2 };

    setupEqCopy();

    void copy();
    void clearChan();
    void clearAll();

    int currentMode() const { return mode; }
    bool includesEq() const { return inclEq != 0; }
    bool includesPf() const { return inclPf != 0; }

public slots:
    // Refills both channel lists, keeping their positions, and repaints.
    void changed() override;

protected:
    void pressed(const controlSet::hit& h) override;
    void pressedElse(QPoint p) override;
    void paintScreen(QPainter& p) override;

private:
    bool tick(int id);

    int mode = modeCopy;
    int inclEq = 1;
    int inclPf = 1;
};
