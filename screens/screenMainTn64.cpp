/*
 * Draws the main screen of the themed models on top of mainScreenBase by filling its hooks: the
 * fader box, the build label and the HDMI lines drawn last. The build type is worked out once in
 * the constructor from zkBuildKeyword and appended to the static-layer key. The knob is passed
 * straight to faderSetting.
 */
#include "screens/screenMainTn64.h"

#include "core/guiColors.h"
#include "core/zk.h"
#include "core/noticeCatalogue.h"
#include "core/zkutil.h"
#include "screens/buildKeyword.h"
#include "widgets/faderSetting.h"
#include "widgets/misc.h"
#include "widgets/paintKit.h"
#include "widgets/themeColors.h"

#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const GuiColors& theme()
{
    return themeColors();
}

// Where this form's own texts go.
constexpr QRect hdmiFormatRect(QPoint(638, 389), QPoint(799, 403));
constexpr QRect hdmiProtectionRect(QPoint(638, 404), QPoint(799, 414));
constexpr QPoint buildLabelAt(550, 400);

} // namespace

screenMainTn64::screenMainTn64(QWidget* parent)
    : mainScreenBase(lookFrom(theme(), 6, true), parent),
      faderRect(faderArea),
      buildType(buildTypeOf(zkBuildKeyword))
{
}

screenMainTn64::~screenMainTn64() = default;

// Only the text between the first ':' and the last '$' is searched, and the first of rel, alpha,
// beta and demo found there decides, so "rel" wins over any later word. Example: "$Name:
// ciZK47v10507_rel $" leaves " ciZK47v10507_rel " and gives release (0). A null tag, or one
// without ':', gives development.
int screenMainTn64::buildTypeOf(const char* tag)
{
    char buf[32];
    strnncpy(buf, tag ? tag : "", 31);
    std::string proper;
    if (const char* colon = strchr(buf, ':')) {
        proper = colon + 1;
        const size_t dollar = proper.rfind('$');
        if (dollar != std::string::npos)
            proper.erase(dollar);
    }
    const char* words[4] = {"rel", "alpha", "beta", "demo"};
    for (int i = 0; i < 4; ++i)
        if (proper.find(words[i]) != std::string::npos)
            return i;
    return development;
}

void screenMainTn64::knobEvent(int delta)
{
    // The same fader steps as the other form.
    faderSetting::turn(delta);
}

// The build label is drawn in the static layer too.
QByteArray screenMainTn64::staticKey() const
{
    return mainScreenBase::staticKey() + QByteArray::number(buildType);
}

bool screenMainTn64::roomCorrectionShown() const
{
    // Hidden for model code 22, and for model code 25 only while diracOption is 0; shown for every
    // other model.
    return cf->modelCode != 22 && !(cf->modelCode == 25 && cf->diracOption == 0);
}

void screenMainTn64::drawFader(QPainter* p)
{
    const QRect& r = faderRect;
    const int w = r.width(), h = r.height();
    p->setBrush(paintKit::mainBackground());
    p->setPen(Qt::NoPen);
    p->drawRoundedRect(QRectF(r.left() + 5, r.top() + 5, w - 10, h - 10), 8, 8);
    p->setPen(QPen(theme().mainFaderText, 1));
    paintKit::setFont(*p, 20);
    p->drawText(centeredRect(r.left() + w / 2, r.bottom() - 29, w, 30), 0x84, trText("Fader"));
    // Above the scale: no value yet; below it: its bottom.
    const int v = std::max(cf->fader, 0);
    if (v > 100)
        return;
    char text[64];
    // Full scale shows "10" with no decimal; any other value is shown in tenths, so 73 shows "7.3"
    // and 5 shows "0.5".
    if (v == 100)
        snprintf(text, sizeof text, "10");
    else
        snprintf(text, sizeof text, "%3.1f", double(float(v) / 10));
    QFont f = p->font();
    f.setPixelSize(80);
    f.setStretch(80);
    p->setFont(f);
    p->setPen(QPen(theme().mainFaderValueText, 1));
    p->drawText(centeredRect(r.left() + w / 2, r.top() + h / 2 - 20, w, 70), 0x84, text);
}

void screenMainTn64::drawBuildLabel(QPainter* p)
{
    static const char* const labels[5] = {"", "Alpha Build", "Beta Build", "Demo Build",
                                          "Dev Build"};
    // labels is indexed by the build type. Release and values outside the enum draw nothing; beta
    // (2) draws "Beta Build".
    if (buildType <= release || buildType > development)
        return;
    paintKit::setFont(*p, 16);
    p->setPen(QPen(theme().mainGeneralTextHilite, 0));
    p->drawText(buildLabelAt, labels[buildType]);
}

void screenMainTn64::hdmiStatus(QPainter* p)
{
    // Both lines are drawn only while hdmiSync is 1; at any other value this form puts no text
    // there.
    if (cf->hdmiSync != 1)
        return;
    paintKit::setFont(*p, 14);
    p->setPen(QPen(theme().mainGeneralTextHilite, 1));
    const QString format =
        QString("%1  %2Hz")
            .arg(ZkUtil::hdmiCommonFormat(cf->hdmiHActive, cf->hdmiVActive, cf->hdmiInterlaced))
            .arg(cf->hdmiRefresh);
    p->drawText(hdmiFormatRect, 0x84, format);
    paintKit::setFont(*p, 10);
    const char* prot = "";
    // Copy protection codes other than 1, 3, 4 and 5 draw the second line with no name.
    switch (cf->hdmiCopyProt) {
    case 1: prot = "HDCP"; break;
    case 3: prot = "HDCP2.0"; break;
    case 4: prot = "HDCP2.1"; break;
    case 5: prot = "HDCP2.2"; break;
    }
    p->drawText(hdmiProtectionRect, 0x84, prot);
}
