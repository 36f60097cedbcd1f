/*
 * Copy/Clear EQ screen: one radio choice of three modes, either copy one channel's EQ to another
 * or clear one channel or all channels, and an action button that applies it and leaves. Each
 * action writes the block (cf) directly (third-octave bands, bass and treble gains, parametric
 * filters), then sends the notices for what changed. The From and To lists are rebuilt from the
 * channel names on every changed(), keeping their positions. paintScreen derives which controls
 * show, and which ticks are on, from the mode and the two include flags each time it runs.
 */
#include "setup/setupEqCopy.h"

#include "core/noticeCatalogue.h"
#include "core/screenIds.h"
#include "core/util.h"
#include "core/zk.h"
#include "setup/eqChannel.h"
#include "setup/screenText.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"
#include "widgets/zkCombo.h"

#include <QLine>
#include <QPainter>
#include <cstdio>
#include <cstring>

namespace {

// Press order: the lists, the two buttons, then the ticks before the modes
// (neighbouring zones share two rows; the earlier one wins).
const controlDef eqCopyControlTable[] = {
    {setupEqCopy::idFrom, ctl::combo, QRect(600, 200, 160, 30)},
    {setupEqCopy::idTo, ctl::combo, QRect(600, 260, 160, 30)},
    {setupEqCopy::idAction, ctl::button, centred(500, 370, 120, 40), "Copy", 18, 6},
    {setupEqCopy::idCancel, ctl::button, centred(700, 370, 120, 40), "Cancel", 18, 6},
    {setupEqCopy::idInclPf, ctl::square, centred(60, 350, 12, 12)},
    {setupEqCopy::idInclEq, ctl::square, centred(60, 300, 12, 12)},
    {setupEqCopy::idCopy, ctl::square, centred(60, 120, 12, 12)},
    {setupEqCopy::idClearChan, ctl::square, centred(60, 170, 12, 12)},
    {setupEqCopy::idClearAll, ctl::square, centred(60, 220, 12, 12)},
};

// Labels for the three mode ticks, drawn in every mode.
const screenText modeTexts[] = {
    {85, 130, "Copy EQ Settings"},
    {85, 180, "Clear EQ on selected channel"},
    {85, 230, "Clear EQ on all channels"},
};
const screenText copyTexts[] = {
    {450, 220, "From Channel"}, {450, 280, "To Channel"},
    {450, 110, "Copy 1/3 octave EQ bass,"}, {450, 140, "treble and parametric filters"},
};
const screenText clearChanTexts[] = {
    {450, 110, "Clear selected 1/3 octave EQ bass,"}, {450, 140, "treble and parametric filters"},
    {450, 220, "On Channel"}, {85, 310, "Third octave EQ, Bass, Treble"}, {85, 360, "Parametric Filters"},
};
const screenText clearAllTexts[] = {
    {450, 110, "Clear 1/3 octave EQ bass,"}, {450, 140, "treble and parametric filters"},
    {450, 170, "on all channels"},
};
// The bracket from the clear-one-channel option to its two ticks.
const QLine bracket[] = {{20, 170, 20, 240}, {20, 270, 20, 350}, {20, 170, 40, 170},
                         {20, 300, 40, 300}, {20, 350, 40, 350}};
const screenText bracketText = {5, 260, "Includes"};

// Each parametric filter of a cleared channel is overwritten with this value.
const pFilter clearedFilter = {0, 20, 7, 0};

// Channel numbers here are zero-based, as stored in the combo values.
bool channelIndex(int c) { return c >= 0 && c < eqChannel::channels; }

void clearFilters(int c)
{
    for (pFilter& f : cf->pFilters[c])
        f = clearedFilter;
}

void sendFilters(int c)
{
    // The filter notice takes the one-based channel number.
    notices::set(notices::pFilt, c + 1);
}

} // namespace

setupEqCopy::setupEqCopy() : setupScreen("setupEqCopy", "Copy/Clear EQ", background::eqs)
{
    showHeading = false;
    // setCurrent(0) runs after changed() because the lists are empty until changed() fills them.
    cycle.knobFirst = true;
    controls.add(eqCopyControlTable);
    changed();
    controls.combo(idFrom).setCurrent(0);
    controls.combo(idTo).setCurrent(0);
}

void setupEqCopy::changed()
{
    puts("======setupEqCopy changed");
    zkCombo& from = controls.combo(idFrom);
    zkCombo& to = controls.combo(idTo);
    // Positions are saved before clearing and restored after, so a rename or refresh keeps the
    // chosen channels.
    const unsigned fromAt = from.current, toAt = to.current;
    from.clear();
    to.clear();
    // The channel count is held within 0..16; with no block the lists stay empty.
    const int n = cf ? (cf->numChans < 0 ? 0 : cf->numChans > 16 ? 16 : cf->numChans) : 0;
    // The names lock is held while chanNames is read, so the names cannot change mid-list.
    pthread_mutex_lock(&st.namesLock);
    for (int i = 0; i < n; ++i) {
        char item[12];
        // Each item is "n: name" in a 12-byte buffer; snprintf cuts longer names short.
        snprintf(item, sizeof item, "%d: %s", i + 1, fieldText(cf->chanNames[i]).c_str());
        from.addItem(QString::fromLatin1(item), i);
        to.addItem(QString::fromLatin1(item), i);
    }
    pthread_mutex_unlock(&st.namesLock);
    from.setCurrent(fromAt);
    to.setCurrent(toAt);
    refresh();
}

void setupEqCopy::copy()
{
    const int from = controls.combo(idFrom).getValue(controls.combo(idFrom).current);
    const int to = controls.combo(idTo).getValue(controls.combo(idTo).current);
    printf("Copy from %d to %d\n", from, to);
    if (!cf || !channelIndex(from) || !channelIndex(to))
        return;
    // The whole band row and filter set are copied byte for byte. The same channel as From and To
    // leaves it unchanged.
    memcpy(cf->eqBands[to], cf->eqBands[from], sizeof cf->eqBands[to]);
    memcpy(cf->pFilters[to], cf->pFilters[from], sizeof cf->pFilters[to]);
    cf->bassGains[to] = cf->bassGains[from];
    cf->trebleGains[to] = cf->trebleGains[from];
    notices::send(eqChannel::bandNotice(to + 1));
    notices::send(notices::treble);
    notices::send(notices::bass);
    sendFilters(to);
}

void setupEqCopy::clearChan()
{
    // Clearing one channel uses the From list, the only list shown in this mode.
    const int ch = controls.combo(idFrom).getValue(controls.combo(idFrom).current);
    printf("Clear chan %d opts eq %d pm %d\n", ch, inclEq, inclPf);
    if (!cf || !channelIndex(ch))
        return;
    // Each part is cleared only if its tick is set. With both ticks off nothing changes, but
    // pressed still leaves the screen.
    if (inclEq) {
        cf->bassGains[ch] = 0;
        cf->trebleGains[ch] = 0;
        notices::send(notices::treble);
        notices::send(notices::bass);
        memset(cf->eqBands[ch], 0, sizeof cf->eqBands[ch]);
        notices::send(eqChannel::bandNotice(ch + 1));
    }
    if (inclPf) {
        clearFilters(ch);
        sendFilters(ch);
    }
}

void setupEqCopy::clearAll()
{
    if (!cf)
        return;
    // Every EQ channel is cleared, not only the numChans shown in the lists. The filter notice
    // goes per channel, the gain and band notices once after the loop.
    for (int c = 0; c < eqChannel::channels; ++c) {
        cf->trebleGains[c] = 0;
        cf->bassGains[c] = 0;
        memset(cf->eqBands[c], 0, sizeof cf->eqBands[c]);
        clearFilters(c);
        sendFilters(c);
    }
    notices::send(notices::bass);
    notices::send(notices::treble);
    for (int c = 1; c <= eqChannel::channels; ++c)
        notices::send(eqChannel::bandNotice(c));
    puts("clear all");
}

bool setupEqCopy::tick(int id)
{
    switch (id) {
    // The include ticks toggle. The three mode ticks act as a radio choice, and picking the
    // current mode again changes nothing.
    case idInclPf: inclPf = inclPf == 0 ? 1 : 0; return true;
    case idInclEq: inclEq = inclEq == 0 ? 1 : 0; return true;
    case idCopy: mode = modeCopy; return true;
    case idClearChan: mode = modeClearChan; return true;
    case idClearAll: mode = modeClearAll; return true;
    default: return false;
    }
}

void setupEqCopy::pressed(const controlSet::hit& h)
{
    if (h.id == idAction) {
        if (mode == modeCopy)
            copy();
        else if (mode == modeClearChan)
            clearChan();
        else
            clearAll();
        // Both the action and Cancel return to the previous screen.
        emit cs(screenId::back);
    } else if (h.id == idCancel) {
        emit cs(screenId::back);
    } else if (tick(h.id)) {
        refresh();
    }
}

// The include ticks are hidden outside mode 1 but still take their taps.
void setupEqCopy::pressedElse(QPoint p)
{
    for (int id : {idInclPf, idInclEq}) {
        // Only the hidden state is checked, so a visible tick is never toggled here.
        if (!controls.isVisible(id) && controls.touchRect(id).contains(p)) {
            tick(id);
            refresh();
            return;
        }
    }
}

void setupEqCopy::paintScreen(QPainter& p)
{
    const GuiColors& t = themeColors();
    const bool clearOne = mode == modeClearChan;
    // From shows in copy and clear-one modes, To only in copy mode, and the include ticks only in
    // clear-one mode.
    controls.setVisible(idFrom, mode != modeClearAll);
    controls.setVisible(idTo, mode == modeCopy);
    controls.setVisible(idInclEq, clearOne);
    controls.setVisible(idInclPf, clearOne);
    controls.setOn(idInclEq, inclEq != 0);
    controls.setOn(idInclPf, inclPf != 0);
    controls.setOn(idCopy, mode == modeCopy);
    controls.setOn(idClearChan, clearOne);
    controls.setOn(idClearAll, mode == modeClearAll);
    controls.setText(idAction, trText(mode == modeCopy ? "Copy" : "Clear"));

    // The heading's second line names the block's format and EQ set, and is empty without a block.
    paintOwnHeading(p, 50, 37, trText("Copy/Clear EQ"), 400,
                    cf ? trText("Fmt: %1     EQ:  %2")
                             .arg(QString::fromStdString(fieldText(cf->format)),
                                  QString::fromStdString(fieldText(cf->eqSet)))
                       : QString());
    drawScreenTexts(p, *this, modeTexts);
    p.drawLine(400, 100, 400, 380);
    if (mode == modeClearChan) {
        // Clear-one mode adds the bracket grouping the two include ticks.
        drawScreenTexts(p, *this, clearChanTexts);
        p.setPen(plainPen(t.generalLine, 1));
        p.drawLines(bracket, 5);
        drawScreenTexts(p, *this, &bracketText, 1);
    } else if (mode == modeClearAll) {
        drawScreenTexts(p, *this, clearAllTexts);
    } else {
        drawScreenTexts(p, *this, copyTexts);
    }
    p.setPen(plainPen(t.generalText, 1));
}
