// The channel profile editor: copy, copy from a preset, rename and delete.
#pragma once

#include "setup/setupEditNames.h"

class setupEditProf : public setupEditNames {
    Q_OBJECT
public:
    setupEditProf() : setupEditNames(kind::profiles) {}
};
