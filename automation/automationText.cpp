// Summary texts of the automation records, shown by the automation screens
// in place of their raw numbers.
#include "automation.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <algorithm>

namespace {

// Upper bound, in milliseconds, that mainText clamps a delay action's arg1 to, writing the clamped
// value back.
constexpr int32_t maxDelayMs = 10000;
// Line number that both gpoText and gpiText show as the projector instead of a numbered line.
constexpr int32_t projectorLine = 21;
// Highest line gpiText names by number; lines above it other than projectorLine get no name.
constexpr int32_t lastGpiLine = 18;
constexpr int32_t defaultPulseMs = 250;

QString bytes(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The int is used as the raw s_addr, so its four bytes in memory order become the four dotted
// numbers.
QString dottedAddress(int32_t stored)
{
    in_addr a;
    a.s_addr = uint32_t(stored);
    char buf[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

// arg2 packs the mode in its low byte (0 pulse, 1 low, 2 high) and, for a pulse, the width in ms
// above it: arg2 = 128000 is 500 << 8, giving "GPO-3 500ms Pulse" for arg1 = 3.
QString gpoText(macroAction* a)
{
    int mode = a->arg2 & 0xff;
    // An unknown mode resets all of arg2, width included, so the action itself becomes a pulse of
    // the default width.
    if (mode > 2) {
        a->arg2 = 0;
        mode = 0;
    }
    const QString modeWord = mode == 0   ? automation::tr("Pulse")
                             : mode == 1 ? automation::tr("Low")
                                         : automation::tr("High");
    if (a->arg1 == projectorLine)
        return automation::tr("Proj -> %1").arg(modeWord);
    if (a->arg1 > projectorLine)
        return QString();
    if (mode == 0) {
        int32_t width = a->arg2 >> 8;
        return automation::tr("GPO-%1 %2ms %3")
            .arg(a->arg1)
            .arg(width ? width : defaultPulseMs)
            .arg(modeWord);
    }
    return automation::tr("GPO-%1 %2").arg(a->arg1).arg(modeWord);
}

QString mainText(macroAction* a)
{
    switch (a->id) {
    case macroAction::noAction:
        return automation::tr("No Action");
    case macroAction::delay:
        // The clamp is stored, so a delay of 25000 becomes 10000 in the action itself, not only in
        // its text.
        a->arg1 = std::clamp(a->arg1, 0, maxDelayMs);
        return automation::tr("Delay %1ms").arg(a->arg1);
    case macroAction::gpo:
        return gpoText(a);
    case macroAction::format:
        return automation::tr("Format -> \"%1\"").arg(bytes(a->arg3));
    case macroAction::network:
        return automation::tr("Send TCP(%1:%2) %3")
            .arg(dottedAddress(a->arg1), QString::number(a->arg2), bytes(a->arg3));
    case macroAction::mute:
        return automation::tr("Mute %1").arg(a->arg1 ? automation::tr("On") : automation::tr("Off"));
    case macroAction::fader:
        // arg2 is in tenths, so -35 shows as -3.5; a nonzero arg1 picks the relative wording.
        return QStringLiteral("%1 %2").arg(
            a->arg1 ? automation::tr("Adjust Fader by ") : automation::tr("Set Fader to"),
            QString::number(a->arg2 / 10.0, 'f', 1));
    case macroAction::serial:
        return automation::tr("Send Serial \"%1\"").arg(bytes(a->arg3));
    case macroAction::setVariable:
        return automation::tr("Set variable \"%1\" to \"%2\"")
            .arg(bytes(a->arg3), a->arg1 ? automation::tr("True") : automation::tr("False"));
    case macroAction::runMacro:
        return automation::tr("Run macro \"%1\"").arg(bytes(a->arg3));
    case macroAction::runCommand:
        return automation::tr("Run Command \"%1\"").arg(bytes(a->arg3));
    default:    // 10, above 11 and every negative id
        return automation::tr("Invalid Action");
    }
}

// A nonzero arg2 reads High and zero reads Low: arg1 4 with arg2 1 gives "GPI-4 -> High".
QString gpiText(const autEvent* e)
{
    QString line;
    if (e->arg1 <= lastGpiLine)
        line = automation::tr("GPI-%1").arg(e->arg1);
    else if (e->arg1 == projectorLine)
        line = automation::tr("Proj");
    return QStringLiteral("%1 -> %2").arg(line, e->arg2 ? automation::tr("High") : automation::tr("Low"));
}

} // namespace

// A nonzero execState wraps the summary in a condition on execVar: execState 1 with execVar "door"
// gives "if(!door)Mute On"; 2 drops the "!", and any other nonzero value keeps it.
void automation::updateActionText(macroAction* a)
{
    QString main = mainText(a);
    if (a->execState == 0)
        a->text = main;
    else
        a->text = tr("if(%1%2)%3").arg(a->execState == 2 ? QString() : QStringLiteral("!"),
                                        bytes(a->execVar), main);
}

void automation::updateEventText(autEvent* e)
{
    // runText copies the action text as it stands, so updateActionText has to run on e->action
    // first for it to be current.
    e->runText = e->hasAction ? e->action.text : tr("run %1").arg(bytes(e->macro));
    switch (e->id) {
    case autEvent::noEvent:
        e->evText = tr("NoEv");
        break;
    case autEvent::gpi:
        e->evText = gpiText(e);
        break;
    case autEvent::formatChange:
        e->evText = tr("Fmt -> %1").arg(bytes(e->arg3));
        break;
    case autEvent::serial:
        e->evText = tr("Serial \"%1\"").arg(bytes(e->match));
        break;
    case autEvent::button:
        e->evText = tr("Button %1").arg(e->arg1);
        break;
    default:
        e->evText = tr("Invalid Event");
    }
}
