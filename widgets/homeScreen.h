// A top screen that so far holds only its title and a Home button (the
// setup shell and the manual automation screen until their pages exist).
#pragma once

#include "widgets/lwButton.h"

#include <QWidget>

class homeScreen : public QWidget {
    Q_OBJECT
public:
    explicit homeScreen(const char* title);

    lwButton home;
    bool homeEnabled = true;

signals:
    // The Home button was pressed.
    void homePressed();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    const char* title;
};
