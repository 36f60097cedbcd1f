// The wake-up window of the dim and black saver modes: see-through, it only
// catches the touch that ends a saver the window server did not start.
#pragma once

#include <QWidget>

class zkBlank : public QWidget {
public:
    zkBlank();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};
