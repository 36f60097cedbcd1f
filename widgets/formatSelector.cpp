#include "widgets/formatSelector.h"

#include <QMouseEvent>

formatSelector::formatSelector(QWidget* parent) : zkInput(parent)
{
    setGeometry(0, 0, 800, 480);
    show();
    raise();
}

void formatSelector::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    deleteLater();
}
