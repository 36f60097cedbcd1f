/*
 * Shows and edits the SNMP agent settings stored directly in the shared config block cf. The
 * entries table ties each value button to its title, its byte offset inside SharedConfig and its
 * keyboard mode. A tap on a mode square commits that square's index through the notice catalogue.
 * A tap on a value button opens the on-screen keyboard, which writes straight into the block
 * field; kbok then sends the version notice. paintScreen reads cf on every paint, so the texts and
 * the lit square follow the block rather than any copy kept here.
 */
#include "setup/setupSnmp.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/kb.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QPainter>
#include <cstring>

namespace {

// The heading: title at (20, 37), rule at y 48.
constexpr setupScreen::headingPlace headingAt{20, 37, 48};

using s = setupSnmp;

const controlDef controlTable[] = {
    {s::idManager, ctl::valueButton, centred(700, 150, 150, 40), nullptr, 15, 6},
    {s::idRoCommunity, ctl::valueButton, centred(700, 250, 150, 40), nullptr, 15, 6},
    {s::idRwCommunity, ctl::valueButton, centred(700, 350, 150, 40), nullptr, 15, 6},
    // Squares: the touch area reaches 200 px right, over the label.
    {s::idDisabled, ctl::square, centred(80, 200, 12, 12)},
    {s::idV1, ctl::square, centred(80, 250, 12, 12)},
    {s::idV2, ctl::square, centred(80, 300, 12, 12)},
};

struct entry {
    int id;
    const char* title;
    // The offset is added to cf's byte address by fieldOf, giving the field without naming it.
    std::size_t offset;   // the field in the block (char[32])
    int mode;
};
// Both community entries add kb::Masked, and paintScreen tests the same bit to decide whether to
// show stars.
const entry entries[] = {
    {s::idManager, "Manager IP Address", offsetof(SharedConfig, snmpManager), 1},
    {s::idRoCommunity, "roCommunity", offsetof(SharedConfig, snmpRoCommunity), 1 | kb::Masked},
    {s::idRwCommunity, "rwCommunity", offsetof(SharedConfig, snmpRwCommunity), 1 | kb::Masked},
};
// Both the keyboard length and the strnlen bound in masked() use fieldSize. The static_asserts
// make the build fail if any of the three block fields stops being 32 bytes.
constexpr int fieldSize = 32;
static_assert(sizeof(SharedConfig::snmpManager) == fieldSize);
static_assert(sizeof(SharedConfig::snmpRoCommunity) == fieldSize);
static_assert(sizeof(SharedConfig::snmpRwCommunity) == fieldSize);

// Returns null when there is no block. openKeyboard then does nothing, and paintScreen shows empty
// text.
char* fieldOf(const entry& e) { return cf ? reinterpret_cast<char*>(cf) + e.offset : nullptr; }

struct label {
    const char* text;
    int x, y;
};
const label labels[] = {{"Agent Mode", 80, 120},          {"Disabled", 110, 210},
                        {"v1", 110, 260},                 {"v2", 110, 310},
                        {"Manager IP Address", 420, 160}, {"roCommunity", 420, 260},
                        {"rwCommunity", 420, 360}};

// A square's position in this array is the mode value it commits and compares: idDisabled is 0,
// idV1 is 1 and idV2 is 2.
const int modeIds[] = {s::idDisabled, s::idV1, s::idV2};

} // namespace

setupSnmp::setupSnmp() : setupScreen("setupSnmp", "SNMP Agent", background::system)
{
    heading = headingAt;
    cycle.takeKnob = false;
    controls.add(controlTable);
    for (const entry& e : entries)
        controls.button(e.id).setTextColor(fixedColors::ink());
}

QString setupSnmp::masked(const char* field, size_t size)
{
    // strnlen caps the count at size even if the field has no terminator. For example, "public"
    // gives "******" and an empty field gives an empty string.
    return QString(int(strnlen(field, size)), QLatin1Char('*'));
}

void setupSnmp::changed()
{
    update();
}

void setupSnmp::pressed(const controlSet::hit& h)
{
    // A tap on a mode square commits that mode. Any other id goes to openKeyboard, which ignores
    // ids that have no entry.
    for (int mode = 0; mode < 3; ++mode) {
        if (h.id == modeIds[mode]) {
            // Written and named even when it is the current mode.
            notices::commit(notices::snmpVersion, mode);
            refresh();
            return;
        }
    }
    openKeyboard(h.id);
}

void setupSnmp::openKeyboard(int id)
{
    for (const entry& e : entries) {
        char* field = fieldOf(e);
        if (e.id != id || !field)
            continue;
        kb::launch(trText(e.title), field, fieldSize, e.mode);
        // The connection is made only if a keyboard exists after the launch. It is stored so that
        // kbok can remove it.
        if (keyboard)
            kbConnection = connect(keyboard, &kb::ok, this, &setupSnmp::kbok);
        return;
    }
}

void setupSnmp::kbok()
{
    // Removing the stored connection stops a later ok from that keyboard from reaching kbok again.
    disconnect(kbConnection);
    notices::send(notices::snmpVersion);
    update();
}

void setupSnmp::paintScreen(QPainter& p)
{
    const GuiColors& t = themeColors();
    p.setPen(plainPen(t.generalText, 1));
    p.drawLine(400, 100, 400, 380);
    paintKit::setFont(p, 20);
    for (const label& l : labels)
        p.drawText(l.x, l.y, trText(l.text));
    for (const entry& e : entries) {
        const char* field = fieldOf(e);
        QString text;
        if (field)
            text = e.mode & kb::Masked ? masked(field, fieldSize)
                                       : QString::fromLatin1(fieldText(field, fieldSize).c_str());
        controls.setText(e.id, text);
    }
    // With no block, -1 matches no mode, so every square is shown off.
    const int version = cf ? cf->snmpVersion : -1;
    for (int mode = 0; mode < 3; ++mode)
        controls.setOn(modeIds[mode], version == mode);
}
