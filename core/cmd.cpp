/*
 * Turns each inbound command line into either a stored value or a handler run, and then asks for a
 * refresh. processCommand looks the name up in cmdList: number entries write st fields, while
 * handlers parse their arguments and hand GUI work over with onThreadOf. Every hand-over bumps the
 * shared handOvers counter. requestChanged and requestStatus compare that counter with the value
 * saved when their request was queued. A request arriving with no hand-over since is merged into
 * the queued one; otherwise a new one is queued behind the work. mergeLock guards the pending
 * state, which the GUI thread clears when the queued lambda runs.
 */
#include "cmd.h"
#include "screenIds.h"
#include "traceLog.h"

#include "windowServer.h"
#include "zk.h"
#include "zkKnob.h"
#include "automation/automation.h"
#include "core/screenManager.h"
#include "setup/setup.h"
#include "widgets/alertBox.h"
#include "widgets/errorBox.h"

#include <QColor>
#include <QCoreApplication>
#include <QThread>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The millisecond clock modulo 10000, so trace stamps run from 0 to 9999 and wrap every ten
// seconds.
int clockStamp()
{
    return int(timeMs() % 10000);
}

// Decimal value of a text; text that is no number gives 0, values beyond
// the range of a word are held at its ends.
int32_t decimal(const char* s)
{
    // strtol stops at the first non-digit, so "12ab" gives 12; where long is 64 bits, "5000000000"
    // is held to INT32_MAX.
    long v = strtol(s, nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return int32_t(v);
}

bool cmdAutIn(zkCmd*, const char* args)
{
    unsigned lo = 0, hi = 0;
    // The three leading hex fields are skipped without assignment, so n counts only the fourth and
    // fifth fields. A partial line still stores what it read: with n=1, autInLo is set and autInHi
    // is left as it was.
    int n = sscanf(args, "%*10x %*10x %*10x %10x %10x", &lo, &hi);
    if (n >= 1)
        st.autInLo = lo;
    if (n >= 2)
        st.autInHi = hi;
    if (n == 2)
        return true;
    printf("cmdAutIn: parse error(n=%d)\n", n);
    return false;
}

// "LIST a,b,c," : every name followed by a comma, in order.
bool cmdDiracCoef(zkCmd* cmd, const char* args)
{
    if (!strstr(args, "LIST"))
        return false;
    char copy[zkCmd::maxLine + 1];
    strnncpy(copy, args, zkCmd::maxLine);
    size_t len = strlen(copy);
    // Skips the five characters of "LIST ". A name is kept only when a comma follows it, so "LIST
    // a,b" yields just "a".
    const char* p = copy + (len > 5 ? 5 : len);
    std::vector<std::string> names;
    for (const char* comma; (comma = strchr(p, ',')) != nullptr; p = comma + 1) {
        names.emplace_back(p, size_t(comma - p));
        printf("== %s\n", names.back().c_str());
    }
    // Screens read the list on the GUI thread: replace it there.
    zkCmd::onThreadOf(cmd, [cmd, names = std::move(names)]() mutable {
        st.diracCoefs = std::move(names);
        emit cmd->dfChanged();
    });
    // No general refresh: screens that show the list are told through dfChanged instead.
    return false;
}

bool cmdConfigChanged(zkCmd* cmd, const char*)
{
    zkCmd::onThreadOf(cmd, [cmd] { cmd->emitConfigChanged(); });
    return true;
}

bool cmdAutChanged(zkCmd* cmd, const char*)
{
    // aut is tested on the GUI thread, where the reload runs.
    zkCmd::onThreadOf(cmd, [cmd] {
        if (!aut)
            return;
        aut->loadAut();
        cmd->emitConfigChanged();
    });
    return true;
}

bool cmdGui(zkCmd* cmd, const char* args)
{
    static const struct {
        const char* arg;
        int screen;
    } screens[] = {{"EQ", screenId::eq}, {"BACK", screenId::back}, {"LEVELS", screenId::lv}};
    for (const auto& s : screens)
        if (strcmp(args, s.arg) == 0)
            cmd->changeScreen(s.screen);
    return false;
}

bool cmdMouseClick(zkCmd* cmd, const char* args)
{
    int x, y;
    if (sscanf(args, "%d %d", &x, &y) == 2) {
        traceLog::info("TT %d: mouseclick %d,%d\n", clockStamp(), x, y);
        cmd->mouse(x, y);
    }
    return false;
}

bool cmdKnobClick(zkCmd*, const char* args)
{
    int n;
    if (sscanf(args, "%d", &n) == 1) {
        traceLog::info("TT %d: knobclick %d\n", clockStamp(), n);
        if (knob)
            knob->processKnob(n, 0);
    }
    return false;
}

bool cmdLcdTest(zkCmd*, const char* args)
{
    if (sm) {
        std::string arg(args);
        // The argument is copied because args points into processCommand's stack buffer, which is
        // gone by the time the GUI thread runs the lambda.
        zkCmd::onThreadOf(sm, [arg] { sm->lcdTest(arg); });
    }
    return false;
}

bool cmdSts(zkCmd* cmd, const char* args)
{
    if (alert)
        cmd->requestStatus(args);
    return false;
}

void showError(const char* args, QColor fill, QColor text)
{
    if (!err)
        return;
    zkCmd::handedOver();     // the box's own signal hands over
    // An empty argument, as in a bare "ERR", takes the box down.
    if (*args)
        err->on(args, fill, text);
    else
        err->off();
}

bool cmdErr(zkCmd*, const char* args)
{
    showError(args, QColor(Qt::red), QColor(Qt::yellow));
    return false;
}

bool cmdWrn(zkCmd*, const char* args)
{
    showError(args, QColor("orange"), QColor(Qt::black));
    return false;
}

bool cmdHdmiStatus(zkCmd*, const char*)
{
    return true;
}

bool cmdScr(zkCmd* cmd, const char* args)
{
    // Any argument other than exactly "ON" turns the screen off.
    cmd->cmdScr(strcmp(args, "ON") == 0 ? 1 : 0);
    return true;
}

} // namespace

// processCommand scans this table in order until it reaches the entry with a null name. PROCDEFER
// and PROJ store decimal values straight into st, and every other entry runs a handler.
const cmdEntry cmdList[] = {
    {"PROCDEFER", cmdEntry::number, &st.procDefer, nullptr},
    {"AUTIN", cmdEntry::handler, nullptr, cmdAutIn},
    {"DIRACCOEF", cmdEntry::handler, nullptr, cmdDiracCoef},
    {"CONFIGCHANGED", cmdEntry::handler, nullptr, cmdConfigChanged},
    {"AUTCHANGED", cmdEntry::handler, nullptr, cmdAutChanged},
    {"GUI", cmdEntry::handler, nullptr, cmdGui},
    {"MOUSECLICK", cmdEntry::handler, nullptr, cmdMouseClick},
    {"KNOBCLICK", cmdEntry::handler, nullptr, cmdKnobClick},
    {"LCDTEST", cmdEntry::handler, nullptr, cmdLcdTest},
    {"STS", cmdEntry::handler, nullptr, cmdSts},
    {"ERR", cmdEntry::handler, nullptr, cmdErr},
    {"WRN", cmdEntry::handler, nullptr, cmdWrn},
    {"PROJ", cmdEntry::number, &st.projIn, nullptr},
    {"HDMISTATUS", cmdEntry::handler, nullptr, cmdHdmiStatus},
    {"SCR", cmdEntry::handler, nullptr, cmdScr},
    {nullptr, cmdEntry::text, nullptr, nullptr},
};

zkCmd::zkCmd()
{
    // With the default connection, a mouse() call from another thread has its tap queued onto this
    // object's thread.
    connect(this, &zkCmd::mouseOut, this, &zkCmd::mouseIn);
}

std::atomic<unsigned> zkCmd::handOvers{0};

void zkCmd::handedOver()
{
    ++handOvers;
}

void zkCmd::onThreadOf(QObject* ctx, std::function<void()> fn)
{
    handedOver();
    // AutoConnection runs fn at once when the caller is on ctx's thread, and queues it otherwise.
    QMetaObject::invokeMethod(ctx, std::move(fn), Qt::AutoConnection);
}

void zkCmd::requestChanged()
{
    if (QThread::currentThread() == thread()) {
        emit changed();
        return;
    }
    std::lock_guard<std::mutex> g(mergeLock);
    // Merges only if a changed() is already queued and nothing was handed over since. After, say,
    // cmdGui emitted setScreen, a new changed() is queued so that it follows that work.
    if (changePending && changeAt == handOvers)
        return;
    changePending = true;
    onThreadOf(this, [this] {
        {
            std::lock_guard<std::mutex> g(mergeLock);
            changePending = false;
        }
        emit changed();
    });
    // Saved after onThreadOf, so the count already includes that call's own increment, and the
    // next request with no further hand-over compares equal.
    changeAt = handOvers;
}

void zkCmd::requestStatus(const std::string& text)
{
    auto run = std::make_shared<statusRun>();
    run->text = text;
    run->ready = text == "READY";
    if (QThread::currentThread() == thread()) {
        showStatus(run, false);
        return;
    }
    std::lock_guard<std::mutex> g(mergeLock);
    // The newer text replaces the queued one, and a READY seen anywhere in the run is kept.
    if (openRun && openAt == handOvers) {
        openRun->text = text;
        openRun->ready = openRun->ready || run->ready;
        return;
    }
    openRun = run;
    onThreadOf(this, [this, run] { showStatus(run, true); });
    openAt = handOvers;
}

// GUI thread: the last text of a run, after the READY it may have held.
void zkCmd::showStatus(const std::shared_ptr<statusRun>& run, bool handedOver)
{
    std::string text;
    bool ready;
    {
        std::lock_guard<std::mutex> g(mergeLock);
        // Clearing only when openRun is still this run leaves any newer queued run alone; the next
        // text after this one starts a fresh run.
        if (openRun == run)
            openRun.reset();
        text = run->text;
        ready = run->ready;
    }
    if (!alert)
        return;
    if (ready)
        alert->bootHold = 0;
    // A run handed over from the receive thread is painted in the event
    // loop, with every other request taken in before the paint: a burst of
    // status texts costs one paint rather than one each.
    std::optional<overlayFrame::paintLater> later;
    if (handedOver)
        later.emplace();
    if (text.empty() || text == "READY")
        alert->off();
    else
        alert->on(text.c_str());
}

void zkCmd::linkLost()
{
    // With no deferral in force there is nothing to end, so no refresh is sent.
    if (st.procDefer == 0)
        return;
    st.procDefer = 0;
    // Always queued: the link may call this with its lock held, and a
    // screen's refresh may send on the link.
    handedOver();
    QMetaObject::invokeMethod(this, &zkCmd::emitChanged, Qt::QueuedConnection);
}

void zkCmd::processCommand(std::string line)
{
    char buf[maxLine + 1];
    strnncpy(buf, line.c_str(), maxLine);
    // "GUI EQ" gives the name "GUI" and the arguments "EQ". With no blank, args points at the
    // terminating NUL, an empty text.
    char* args = strchr(buf, ' ');
    if (args)
        *args++ = 0;
    else
        args = buf + strlen(buf);

    const cmdEntry* e = table;
    while (e && e->name && strcmp(e->name, buf) != 0)
        ++e;
    // An unknown name is ignored, and no refresh follows.
    if (!e || !e->name)
        return;

    bool refresh = true;
    switch (e->type) {
    case cmdEntry::number:
        *static_cast<int32_t*>(e->target) = decimal(args);
        break;
    case cmdEntry::text:
        *static_cast<std::string*>(e->target) = args;
        break;
    case cmdEntry::handler:
        refresh = e->call(this, args);
        break;
    default:
        break;
    }
    // Refreshes are held while procDefer is nonzero. "PROCDEFER 0" writes zero first, so that same
    // command brings the held refresh.
    if (refresh && st.procDefer == 0)
        requestChanged();
}

void zkCmd::processRtaData(int*)
{
    handedOver();
    emit rtaChanged();
}

void zkCmd::emitConfigChanged()
{
    emit configChanged();
    if (!cf)
        return;

    int fire = cf->fireAlert;
    // The alert changes only when fireAlert differs from the value seen last, so repeated
    // configuration changes do not redraw it.
    if (fire != lastFire) {
        if (alert) {
            if (fire == 0)
                alert->off();
            else
                alert->on(QCoreApplication::translate("zkCmd",
                    "Fire Alert Mode Activated.\nZK47 has been disabled.\n"
                    "ZK47 must be restarted from the rear panel power switch to reactivate."));
        }
        lastFire = fire;
    }

    std::string format = fieldText(cf->format);
    if (format == lastFormat)
        return;
    lastFormat = format;
    int id = sm ? sm->currentSetup() : -1;
    int valid = screenSetup::screenValid(id, cf->source);
    printf("             screenValid %d\n", valid);
    // When the current setup screen is not valid for the new source, the backup list is dropped
    // and the root screen for the navigation mode is shown.
    if (!valid) {
        if (sm)
            sm->clearBackupList();
        emit setScreen(screenId::root(cf->navMode));
    }
}

void zkCmd::changeScreen(int id)
{
    printf("emit setScreen(%d)\n", id);
    handedOver();
    emit setScreen(id);
}

void zkCmd::mouse(int x, int y)
{
    handedOver();
    emit mouseOut(x, y);
}

void zkCmd::cmdScr(int on)
{
    handedOver();
    emit scr(on);
}

void zkCmd::mouseIn(int x, int y)
{
    windowServer::instance()->injectTap(x, y);
}

void zkCmd::emitChanged()
{
    emit changed();
}
