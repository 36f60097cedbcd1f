// The main screen of the other models: the same screen in the colour theme,
// with its own fader drawing, the build type of non-release software and the
// format and copy protection of a detected HDMI input.
#pragma once

#include "screens/mainScreenBase.h"

class screenMainTn64 : public mainScreenBase {
    Q_OBJECT
public:
    enum { release, alpha, beta, demo, development };

    explicit screenMainTn64(QWidget* parent = nullptr);
    ~screenMainTn64() override;

    void knobEvent(int delta) override;
    void drawFader(QPainter* p);
    void hdmiStatus(QPainter* p);

    // Build type of a build tag such as "$Name: ciZK47v10507_rel $".
    static int buildTypeOf(const char* tag);

    const QRect faderRect;
    int buildType;

protected:
    void drawFaderArea(QPainter* p) override { drawFader(p); }
    bool roomCorrectionShown() const override;
    void drawBuildLabel(QPainter* p) override;
    void drawLastItems(QPainter* p) override { hdmiStatus(p); }
    const char* trContext() const override { return "screenMainTn64"; }
    QByteArray staticKey() const override;
};
