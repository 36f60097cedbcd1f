// The main operating screen: master fader panel, Mute, Monitor, Automation
// and Menu, the format buttons, the meters, the status grid and the alerts.
#pragma once

#include "screens/mainScreenBase.h"

class faderSetting;

class screenMain : public mainScreenBase {
    Q_OBJECT
public:
    // Waits until the engine is ready; GUI thread, before the event loop.
    explicit screenMain(QWidget* parent = nullptr);
    ~screenMain() override;

    void knobEvent(int delta) override;

    faderSetting* faderPanel;

protected:
    void drawFaderArea(QPainter* p) override;
    const char* trContext() const override { return "screenMain"; }
};
