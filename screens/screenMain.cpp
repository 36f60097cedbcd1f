#include "screens/screenMain.h"

#include "widgets/faderSetting.h"

namespace {

const mainScreenBase::look fixedLook = {
    10,
    QColor("#d6d7da"), QColor("#4a4b4e"),
    QColor("#b0e0b0"), QColor("#508030"),
    QColor("#f04040"), QColor("#400000"),
    QColor(),
    QColor("#7080c0"), QColor("#000020"),
    QColor("#7080c0"), QColor("#000020"),
    QColor("#7080c0"),
    QColor("#202020"),
    QColor(Qt::gray),
    QColor(Qt::cyan),
    false,
};

} // namespace

screenMain::screenMain(QWidget* parent)
    : mainScreenBase(fixedLook, parent), faderPanel(new faderSetting(faderArea))
{
}

screenMain::~screenMain()
{
    delete faderPanel;
}

void screenMain::knobEvent(int delta)
{
    faderPanel->knobEvent(delta);
}

void screenMain::drawFaderArea(QPainter* p)
{
    faderPanel->draw(p);
}
