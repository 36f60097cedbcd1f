// The EQ-set editor: copy, copy from a preset, rename and delete.
#pragma once

#include "setup/setupEditNames.h"

class setupEditEq : public setupEditNames {
    Q_OBJECT
public:
    setupEditEq() : setupEditNames(kind::eqSets) {}
};
