/*
 * Lists the engine's format names, skipping empty slots, in a combo headed by a blank entry, and
 * offers buttons 1 to 8 in a second combo. Assign copies the chosen format's name into
 * cf->fmtButtons at the chosen button's index and sends the whole table. changed rebuilds the
 * format list from cf under namesLock, and paintScreen shows the eight slots in two columns of
 * four.
 */
#include "setup/setupAssign.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "widgets/misc.h"
#include "widgets/zkCombo.h"

#include <QPainter>
#include <cstdio>
#include <cstring>

namespace {

const controlDef assignTable[] = {
    {setupAssign::idAssign, ctl::button, centred(700, 100, 140, 40), "Assign", 18},
    {setupAssign::idMore, ctl::square, centred(200, 380, 12, 12)},
    // The format list first: its open rows lie over the "More" switch.
    {setupAssign::idFormat, ctl::combo, QRect(100, 80, 250, 40), nullptr, 18},
    {setupAssign::idButton, ctl::combo, QRect(420, 80, 180, 40), nullptr, 18},
};

QString slotText(const char (&slot)[20])
{
    // Reads at most the 20 bytes of the field, so a slot with no terminator still converts.
    return QString::fromLatin1(slot, int(strnlen(slot, 20)));
}

} // namespace

setupAssign::setupAssign()
    : setupScreen("setupAssign", "Format Button Assignments", background::formats)
{
    controls.add(assignTable);
    zkCombo& numbers = controls.combo(idButton);
    // The combo index, 0..7, becomes the slot index at Assign: "Button 1" is index 0, so it writes
    // slot 0.
    for (int n = 1; n <= buttons; ++n)
        numbers.addItem(trText("Button %1").arg(n), n);
    changed();
}

// The format list keeps its position by number across a rebuild.
void setupAssign::changed()
{
    if (!cf)
        return;
    zkCombo& formats = controls.combo(idFormat);
    const unsigned position = formats.current;
    formats.clear();
    // Index 0 is the blank entry, so format entries start at index 1, and their indices do not
    // follow formatNames indices once empty slots are skipped.
    formats.addItem(QString(), 0);
    pthread_mutex_lock(&st.namesLock);
    for (int i = 0; i < 40; ++i)
        if (cf->formatNames[i][0])
            formats.addItem(slotText(cf->formatNames[i]), 0);
    pthread_mutex_unlock(&st.namesLock);
    formats.setCurrent(position);
    refresh();
}

// Adds every one of the ten slots, including the two this screen never assigns, and each slot text
// is followed by a comma, so the result has exactly ten commas.
std::string setupAssign::valuesText(const char (&slotTexts)[slotCount][20])
{
    std::string text = "";
    for (const auto& slot : slotTexts)
        text += fieldText(slot) + ",";
    return text;
}

void setupAssign::sendValues()
{
    if (cf)
        notices::set(notices::fmtButtons, valuesText(cf->fmtButtons));
}

void setupAssign::pressed(const controlSet::hit& h)
{
    if (!cf)
        return;
    switch (h.id) {
    case idFormat:
    case idButton:
        if (h.changed()) {
            puts(h.id == idFormat ? "fmtSelect" : "butSelect");
            fflush(stdout);
            refresh();
        }
        return;
    case idAssign: {
        const unsigned slot = controls.combo(idButton).current;
        // Refuses any index beyond the eight assignable slots before it indexes fmtButtons.
        if (slot >= unsigned(buttons))
            return;
        const zkCombo& formats = controls.combo(idFormat);
        strnncpy(cf->fmtButtons[slot], formats.getName(formats.current).c_str(), 19);
        printf("Assign %s to %d\n", cf->fmtButtons[slot], int(slot));
        fflush(stdout);
        sendValues();
        refresh();
        return;
    }
    case idMore:
        // Sends the flipped switch value: a nonzero flag sends 0, and 0 sends 1.
        notices::commit(notices::enableFmtPopup, cf->enableFmtPopup ? 0 : 1);
        refresh();
        return;
    }
}

void setupAssign::paintScreen(QPainter& p)
{
    paintKit::setFont(p, 18);
    p.drawText(20, 110, trText("Assign"));
    p.drawText(380, 110, trText("to"));
    p.drawText(150, 160, trText("Current Assignments"));
    p.drawText(220, 385, trText("Enable \"More\" Button"));
    if (!cf)
        return;
    for (int n = 0; n < buttons; ++n) {
        // For example, n = 5 gives column 1 and row 1, so "Button 6:" is drawn at x 400, y 240 and
        // its slot text at x 520.
        const int c = n / 4, r = n % 4;
        p.drawText(350 * c + 50, 40 * r + 200, trText("Button %1:").arg(n + 1));
        p.drawText(350 * c + 170, 40 * r + 200, slotText(cf->fmtButtons[n]));
    }
    // The switch follows cf at each paint, not at the press.
    controls.setOn(idMore, cf->enableFmtPopup != 0);
}
