// A setup screen that is not built yet: it runs the screen cycle and shows
// its id and class name, so that the shell's table can name every id.
#pragma once

#include "setup/setupScreen.h"

class setupPlaceholder : public setupScreen {
    Q_OBJECT
public:
    setupPlaceholder(int id, const char* className);

protected:
    void paintScreen(QPainter& p) override;

private:
    int id;
    const char* className;
};
