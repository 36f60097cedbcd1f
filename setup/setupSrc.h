// Source selection (screen 30): chooses the input source of the current
// format, drawn as a small signal flow: the source buttons in an analog and
// a digital group, a connector from the chosen one to the processor box
// (through a decoder box for the two-channel digital sources and HDMI), the
// processor box saying which channels the source feeds. It also switches
// the microphone phantom power for the non-sync and microphone sources and
// steps the HDMI input. It does not follow the engine while shown.
#pragma once

#include "setup/setupScreen.h"

#include <memory>

class lwButton;

class setupSrc : public setupScreen {
    Q_OBJECT
public:
    enum part {
        analog, nonSync, mic, optical, digital, toslinkA, toslinkB, spdif, hdmi,
        decoder, processor, micPower, hdmiInput, parts
    };

    setupSrc();
    ~setupSrc() override;

    // Makes `code` the input source; the Digital (6) and NonSync (2) codes
    // step through their variants.
    void setAudio(int code);
    // Remembers whether the source is a non-sync one (2 or 3).
    void checkNonSync();

    // A part's rectangle, and its text as last painted.
    QRect rect(part b) const;
    QString text(part b) const;
    int digitalVariantNow() const { return digitalVariant; }
    bool nonSyncSelNow() const { return nonSyncSel; }

public slots:
    void changed() override;

protected:
    void onShown() override;
    bool pressedFirst(QPoint p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool shown(part b) const;
    void drawPart(QPainter& p, part b);

    std::unique_ptr<lwButton> buttons[parts];
    int nonSyncFlag = 0;
    int digitalVariant = 0;
    bool nonSyncSel = false;
    QString nonSync1Text, nonSync2Text;
};
