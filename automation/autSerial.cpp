/*
 * Builds the serial setup screen's four drop-down lists from fixed item tables, keeps them in step
 * with the shared block cf, and writes each operator choice into the notice field that noticeOf
 * names. A touch reaches pressed(), which hands the chosen item's value to choose(). choose()
 * writes the field, applies the port settings that a mode forces, and sends the notice when
 * something changed; changed() then reads the block back into the lists. The knob only scrolls an
 * open mode list.
 */
#include "automation/autSerial.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/misc.h"
#include "widgets/zkCombo.h"

#include <QPainter>

namespace {

// QT_TRANSLATE_NOOP only marks the texts for extraction; they are translated where they are used,
// through trText.
#define TR(text) QT_TRANSLATE_NOOP("autSerial", text)

// Offered a touch in this order: an open list of an upper box lies over
// the boxes below it and takes the touch first.
const controlDef autSerialTable[] = {
    {autSerial::idBaud, ctl::combo, QRect(400, 90, 200, 40), nullptr, 18},
    {autSerial::idDataBits, ctl::combo, QRect(400, 150, 200, 40), nullptr, 18},
    {autSerial::idParity, ctl::combo, QRect(400, 210, 200, 40), nullptr, 18},
    {autSerial::idMode, ctl::combo, QRect(400, 300, 240, 40), nullptr, 18},
};

// One list entry: the text shown and the value stored in the field.
struct autSerialItem {
    const char* name;
    int value;
};

// Shown as they are; only the mode names are translated.
const autSerialItem baudItems[] = {{"1200", 1200},   {"2400", 2400},   {"9600", 9600},   {"19200", 19200},
                          {"38400", 38400}, {"57600", 57600}, {"115200", 115200}};
const autSerialItem bitItems[] = {{"7", 7}, {"8", 8}};
// The stored values do not follow the list order (None 3, Even 1, Odd 2), so defaultParity(7)
// returns Even's value and any other width returns None's.
const autSerialItem parityItems[] = {{"None", 3}, {"Even", 1}, {"Odd", 2}};
// forcedBaud gives values 0 and 3 a rate of 115200, and values 1 and 2 a rate of 9600.
const autSerialItem modeItems[] = {{TR("ZK47"), 0}, {TR("Linked ZK47"), 3}, {TR("Panastereo"), 1}, {TR("6AD"), 2}};

// Labels of the boxes, 18 pixels.
const struct {
    int x, y;
    const char* text;
} autSerialLabels[] = {
    {80, 110, TR("BaudRate")},
    {80, 170, TR("Data Bits")},
    {80, 230, TR("Parity")},
    {80, 330, TR("Serial Command Mode")},
};

#undef TR

// Any id other than the first three, idMode included, falls to the mode notice.
const notice& noticeOf(int id)
{
    switch (id) {
    case autSerial::idBaud: return notices::serialBaud;
    case autSerial::idDataBits: return notices::serialDataBits;
    case autSerial::idParity: return notices::serialParity;
    default: return notices::serialMode;
    }
}

} // namespace

// Each combo is filled in table order; changed() then selects the block's current values.
autSerial::autSerial() : setupScreen("autSerial", "Automation Serial Setup", background::aut)
{
    controls.add(autSerialTable);
    for (const autSerialItem& i : baudItems)
        controls.combo(idBaud).addItem(QString::fromLatin1(i.name), i.value);
    for (const autSerialItem& i : bitItems)
        controls.combo(idDataBits).addItem(QString::fromLatin1(i.name), i.value);
    for (const autSerialItem& i : parityItems)
        controls.combo(idParity).addItem(QString::fromLatin1(i.name), i.value);
    for (const autSerialItem& i : modeItems)
        controls.combo(idMode).addItem(trText(i.name), i.value);
    changed();
}

int autSerial::forcedBaud(int mode)
{
    // Example: mode 3 (Linked ZK47) gives 115200, and mode 1 (Panastereo) gives 9600.
    return mode == 0 || mode == 3 ? 115200 : 9600;
}

int autSerial::defaultParity(int dataBits)
{
    return dataBits == 7 ? 1 : 3;
}

// A stored value that no item has leaves its list on the item it showed.
void autSerial::changed()
{
    // Without the block the lists keep the items they show, but the screen is still repainted.
    if (cf) {
        controls.combo(idBaud).setCurrentByValue(cf->serialBaud);
        controls.combo(idDataBits).setCurrentByValue(cf->serialDataBits);
        controls.combo(idMode).setCurrentByValue(cf->serialMode);
        // A parity of 0 means none has been chosen, so the list shows the default for the current
        // data bits (7 bits shows Even). Nothing is written to the block.
        controls.combo(idParity).setCurrentByValue(cf->serialParity ? cf->serialParity
                                                                    : defaultParity(cf->serialDataBits));
    }
    refresh();
}

void autSerial::pressed(const controlSet::hit& h)
{
    // Only a hit that changed the selection writes anything, so picking the item already shown
    // does nothing.
    if (!h.changed())
        return;
    const zkCombo& c = controls.combo(h.id);
    choose(h.id, c.getValue(c.current));
}

void autSerial::choose(int id, int value)
{
    const notice& n = noticeOf(id);
    // A null field leaves the choice unwritten and the lists as they are.
    int32_t* field = notices::field(n);
    if (!field)
        return;
    const int32_t old = *field;
    *field = value;
    // A negative old value is announced even when it equals the new one.
    bool announce = old < 0 || old != value;
    if (id == idMode) {
        int32_t* baud = notices::field(notices::serialBaud);
        int32_t* bits = notices::field(notices::serialDataBits);
        const int rate = forcedBaud(value);
        // Whenever bits or baud differ from what the mode forces, both are rewritten and the
        // notice is sent, even if the mode itself was already stored.
        if (*baud != rate || *bits != 8) {
            *bits = 8;
            *baud = rate;
            announce = true;
        }
    }
    if (announce)
        notices::send(n);
    changed();
}

void autSerial::knobEvent(int delta)
{
    // Only the mode list is longer than its drop-down.
    zkCombo& mode = controls.combo(idMode);
    // The screen is repainted only when knobClick reports true.
    if (mode.open && mode.knobClick(delta))
        refresh();
}

void autSerial::paintScreen(QPainter& p)
{
    paintKit::setFont(p, 20);
    p.drawText(20, 80, trText("RS232 Port A"));
    paintKit::setFont(p, 18);
    for (const auto& l : autSerialLabels)
        p.drawText(l.x, l.y, trText(l.text));
    // A 3-pixel rule at y 280 separates the port boxes from the mode box below it.
    p.setPen(plainPen(lineColor(), 3));
    p.drawLine(20, 280, 780, 280);
    // Leaves the painter with the 1-pixel ink pen.
    p.setPen(plainPen(fixedColors::ink(), 1));
}
