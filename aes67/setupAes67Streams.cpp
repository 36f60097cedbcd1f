/*
 * Drives the AES67 streams page around one current stream index. changed(), run by the one-second
 * cycle timer, takes the stream and channel counts from the sample rate, rebuilds the selector
 * from the stream names and clamps the current stream into range. record(), routeText and
 * knobEvent then all work on that stream. A press goes through pressAt, which tries the combos,
 * the SDP panel, the switches, the keyboard fields, the SDP button and the routing buttons, in
 * that order. paintEvent lays the SDP panel over the painted page.
 */
#include "aes67/setupAes67Streams.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "setup/screenText.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/zkCombo.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdio>

namespace {

using streamsPage = setupAes67Streams;

const controlDef aes67StreamsTable[] = {
    {streamsPage::idName, ctl::valueButton, centred(200, 150, 300, 30), nullptr, 16, 5},
    {streamsPage::idEnable, ctl::square, centred(385, 150, 12, 12)},
    {streamsPage::idAutoConf, ctl::square, centred(465, 150, 12, 12)},
    {streamsPage::idAddress, ctl::valueButton, centred(590, 150, 120, 30), nullptr, 16, 5},
    {streamsPage::idPort, ctl::valueButton, centred(730, 150, 80, 30), nullptr, 16, 5},
    {streamsPage::idSdp, ctl::button, centred(700, 80, 100, 30), "View SDP", 14, 3},
    {streamsPage::idSelector, ctl::combo, QRect(200, 60, 300, 35)},
    {streamsPage::idRate, ctl::combo, QRect(45, 330, 120, 30)},
    {streamsPage::idVolMode, ctl::combo, QRect(265, 330, 180, 30)},
};

const QRect outlines[] = {{5, 55, 790, 220}, {5, 285, 200, 100}, {210, 285, 300, 100}};

const screenText streamCaptions[] = {
    {20, 130, "ID"}, {50, 130, "Stream Name"}, {370, 130, "Enable"}, {450, 130, "AutoConf"},
    {20, 220, "Route From Chan:"}, {20, 245, "to Stream Chan:"},
};
const screenText pageCaptions[] = {{20, 80, "Select Stream:"}};
const screenText comboCaptions[] = {{20, 305, "Sample Rate"}, {230, 305, "Volume Control"}};

struct item {
    const char* name;
    int value;
};
const item rates[] = {{"48000", 48000}, {"96000", 96000}};
const item volModes[] = {{"Local (digital)", 0}, {"RQ20/40", 1}};

// The SDP panel's fill: a fixed colour of this page.
const QColor sdpFill(160, 160, 164);

// Keyboard entries: the field, its buffer size and the keyboard's title.
struct entry {
    int id;
    const char* title;
    int size;
};
// These sizes are passed to editField, so the keyboard writes at most size - 1 characters into the
// matching field of the record.
const entry entries[] = {
    {streamsPage::idName, "Stream Name", 40},
    {streamsPage::idAddress, "Address", 20},
    {streamsPage::idPort, "Port", 10},
};

} // namespace

setupAes67Streams::setupAes67Streams() : aes67Page("setupAes67Streams", "AES67 Streams Configuration")
{
    controls.add(aes67StreamsTable);
    // Texts of the block may be longer than their buttons.
    for (int id : {idName, idAddress, idPort})
        controls.button(id).fitMargin = 3;
    for (const item& r : rates)
        controls.combo(idRate).addItem(QString::fromLatin1(r.name), r.value);
    for (const item& v : volModes)
        controls.combo(idVolMode).addItem(QString::fromLatin1(v.name), v.value);
    addCycleTimer(1000, [this]() { changed(); });
}

QRect setupAes67Streams::routeRect(int c)
{
    return centred(190 + 60 * c, 215, 40, 30);
}

aes67Stream& setupAes67Streams::record() const
{
    // The clamp keeps the index within the four records whatever stream holds.
    return cf->aes67Streams[std::clamp(stream, 0, 3)];
}

std::string setupAes67Streams::streamNotice() const
{
    // stream is 0-based, so stream 0 sends the notice with 1 appended.
    return std::string(notices::awStream.text) + std::to_string(stream + 1);
}

void setupAes67Streams::notify()
{
    notices::send(streamNotice());
    refresh();
}

void setupAes67Streams::changed()
{
    if (!cf)
        return;
    const int rate = cf->aes67SampleRate;
    streams = streamsAt(rate);
    channels = channelsAt(rate);
    zkCombo& sel = controls.combo(idSelector);
    // The selected index is saved before clear(), so the same stream stays chosen after the list
    // is rebuilt.
    const unsigned was = sel.current;
    sel.clear();
    for (int i = 0; i < streams; ++i)
        sel.addItem(QStringLiteral("ID%1:   %2").arg(i).arg(blockText(cf->aes67Streams[i].name)), i);
    sel.setCurrent(was);
    // The stream shown follows the selector, so that it never names a
    // stream (and a routing entry) that this rate does not have.
    stream = std::clamp(sel.getValue(sel.current), 0, streams - 1);
    controls.combo(idRate).setCurrentByValue(cf->aes67SampleRate);
    controls.combo(idVolMode).setCurrentByValue(cf->aes67VolMode);
    update();
}

QString setupAes67Streams::routeText(int c) const
{
    if (!cf)
        return {};
    const int e = routeEntry(stream, c, channels);
    const int src = cf->aes67SrcChans;
    if (e < 0 || src <= 0)
        return QStringLiteral("-");
    // The remainder keeps the shown source within 1 to src. For example, with 16 sources a stored
    // 17 shows as 2.
    return QString::number(cf->aes67Routes[e] % src + 1);
}

void setupAes67Streams::knobEvent(int delta)
{
    if (!cf)
        return;
    // Example: with 8 sources, a stored 10 and a delta of 3 give 10 % 8 + 3 = 5, shown as 6. A
    // delta of -5 clamps to 0.
    const int src = cf->aes67SrcChans;
    // channel starts at -1, so the knob does nothing until a routing button has been touched.
    const int e = routeEntry(stream, channel, channels);
    if (e < 0 || src <= 0)
        return;
    // The step starts from the source shown (the stored value's remainder),
    // so that a value stored out of range moves from what the operator
    // sees instead of landing on the last source.
    const long long v = std::clamp((long long)(cf->aes67Routes[e] % src) + delta, 0LL, (long long)src - 1);
    *notices::field(notices::awRoute, e) = int32_t(v);
    refresh();
    notices::send(notices::awRoute);
}

// Offers a press to a combo; true when it chose a new item (the press is done).
bool setupAes67Streams::comboPress(int id, QPoint p)
{
    zkCombo& c = controls.combo(id);
    // A Taken bit repaints the page; only a Changed bit stops the press from reaching the other
    // controls.
    const unsigned bits = c.click(p, 0);
    if (bits & zkCombo::Taken)
        refresh();
    if (!(bits & zkCombo::Changed))
        return false;
    const int value = c.getValue(c.current);
    if (id == idSelector) {
        // The selector's value is clamped as in changed(), so it never names a stream that this
        // rate lacks.
        stream = std::clamp(value, 0, streams - 1);
        printf("selStream %d\n", stream);
        fflush(stdout);
    } else if (id == idRate) {
        notices::commit(notices::awSampleRate, value);
    } else {
        notices::commit(notices::aes67VolMode, value);
    }
    refresh();
    return true;
}

bool setupAes67Streams::pressAt(QPoint p)
{
    // The combos are offered the press first, and a combo that changes its item ends the press
    // there.
    for (int id : {idSelector, idRate, idVolMode})
        if (comboPress(id, p))
            return true;
    // While the SDP panel is shown, a press inside it closes the panel and goes no further.
    if (sdp && sdpPanel().contains(p)) {
        sdp = false;
        refresh();
        return true;
    }
    aes67Stream& rec = record();
    if (grown(controls.rect(idEnable)).contains(p)) {
        // The toggle writes the record directly; notify() then sends the stream's notice and
        // repaints.
        rec.enable = rec.enable == 0 ? 1 : 0;
        notify();
        return true;
    }
    if (grown(controls.rect(idAutoConf)).contains(p)) {
        rec.autoConf = rec.autoConf == 0 ? 1 : 0;
        notify();
        return true;
    }
    for (const entry& en : entries) {
        // With AutoConf on, the address and port are hidden, so only the name can be edited.
        if (en.id != idName && rec.autoConf != 0)
            continue;
        if (!grown(controls.rect(en.id)).contains(p))
            continue;
        char* field = en.id == idName ? rec.name : en.id == idAddress ? rec.address : rec.port;
        editField(trText(en.title), field, en.size, streamNotice());
        return true;
    }
    if (grown(controls.rect(idSdp)).contains(p)) {
        sdp = true;
        refresh();
        return true;
    }
    bool hit = false;
    // The loop does not stop at a hit, so where the grown areas of neighbouring buttons overlap,
    // the higher channel is selected.
    for (int c = 0; c < channels && c < maxChannels; ++c)
        if (grown(routeRect(c)).contains(p)) {
            channel = c;
            hit = true;
        }
    if (hit)
        refresh();
    return hit;
}

bool setupAes67Streams::pressedFirst(QPoint p)
{
    if (!cf)
        return true;
    // The press counts as handled even when pressAt found no control.
    pressAt(p);
    return true;
}

void setupAes67Streams::drawStream(QPainter* p)
{
    const aes67Stream& rec = record();
    paintKit::setFont(*p, 16);
    p->setPen(plainPen(textColor(), 1));
    drawScreenTexts(*p, *this, streamCaptions);
    p->drawText(20, 155, QString::number(stream));

    const bool manual = rec.autoConf == 0;
    controls.setText(idName, blockText(rec.name));
    controls.setText(idAddress, blockText(rec.address));
    controls.setText(idPort, blockText(rec.port));
    // The address and port are shown only in manual mode, which matches the presses that pressAt
    // accepts.
    controls.setVisible(idAddress, manual);
    controls.setVisible(idPort, manual);
    controls.setOn(idEnable, rec.enable != 0);
    controls.setOn(idAutoConf, rec.autoConf != 0);

    for (int c = 0; c < channels && c < maxChannels; ++c) {
        const QRect r = routeRect(c);
        lwButton b(r.center().x() + 1, r.center().y() + 1, r.width(), r.height());
        b.rect = r;
        // The selected routing channel gets the light look. Its 1-based number is drawn 45 pixels
        // below the button's top.
        paintKit::style(b, c == channel ? paintKit::look::light : paintKit::look::standard);
        b.setTextColor(fixedColors::ink());
        b.text = routeText(c);
        p->setPen(QPen(fixedColors::ink(), 1));
        paintKit::setFont(*p, 16);
        b.draw(p);
        p->setPen(plainPen(textColor(), 1));
        paintKit::setFont(*p, 14);
        p->drawText(r.left() + 15, r.top() + 45, QString::number(c + 1));
    }
}

void setupAes67Streams::paintPage(QPainter& p)
{
    // save and restore keep the empty brush used for the outlines from reaching later drawing.
    p.save();
    p.setPen(plainPen(textColor(), 1));
    p.setBrush(Qt::NoBrush);
    for (const QRect& r : outlines)
        p.drawRoundedRect(r, 10, 10);
    p.restore();
    drawStream(&p);
    paintKit::setFont(p, 16);
    p.setPen(plainPen(textColor(), 1));
    drawScreenTexts(p, *this, pageCaptions);
    drawScreenTexts(p, *this, comboCaptions);
}

void setupAes67Streams::paintEvent(QPaintEvent* e)
{
    // The base paints first, so the SDP panel drawn afterwards lies over the whole page.
    aes67Page::paintEvent(e);
    if (!sdp || !cf)
        return;
    // Over everything else, the open lists included.
    QPainter p(this);
    const QRect panel = sdpPanel();
    p.setPen(QPen(fixedColors::ink(), 1));
    p.setBrush(sdpFill);
    p.drawRect(panel);
    const QRect textBox(255, 100, 495, 300);
    // The clip keeps a long SDP text inside the 495 by 300 box on the panel.
    p.setClipRect(textBox);
    paintKit::setFont(p, 16);
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignTop, blockText(record().sdp));
}
