// The manual automation screen (top screen 1). For now it keeps only its
// navigation signal and the creation of the automation model when the
// engine still holds old-style button names; its buttons come with the
// automation screens.
#pragma once

#include "widgets/homeScreen.h"

class scAut : public homeScreen {
    Q_OBJECT
public:
    scAut();

signals:
    void cs(int id);
};
