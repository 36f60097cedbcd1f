// The one-shot format selector (temporary interface, until the selector
// itself lands): shows itself over the screen and deletes itself.
#pragma once

#include "core/zkInput.h"

class formatSelector : public zkInput {
    Q_OBJECT
public:
    explicit formatSelector(QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};
