#include "screens/screenMain.h"

#include "core/guiColors.h"
#include "widgets/faderSetting.h"

// The colours of this form never follow the theme file.
screenMain::screenMain(QWidget* parent)
    : mainScreenBase(lookFrom(GuiColors::builtIn(), 10, false), parent),
      faderPanel(new faderSetting(faderArea))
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
