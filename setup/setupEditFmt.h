// The format editor: copy, copy from a preset, rename and delete.
#pragma once

#include "setup/setupEditNames.h"

class setupEditFmt : public setupEditNames {
    Q_OBJECT
public:
    setupEditFmt() : setupEditNames(kind::formats) {}
};
