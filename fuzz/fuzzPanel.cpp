#include "fuzzPanel.h"

#include "core/guiColors.h"
#include "core/platform/netIf.h"
#include "core/zk.h"
#include "screens/mainScreenBase.h"
#include "setup/azScope.h"
#include "setup/setupHdmiStat.h"
#include "update/setupUpd.h"
#include "update/setupUsb.h"

#include "sandbox.h"

#include <QApplication>
#include <sys/mount.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Every fork of the program's code ends here (the targets link with
// -Wl,--wrap=fork): no program is ever started, and no run pays for
// copying the process.
extern "C" pid_t __wrap_fork()
{
    errno = EAGAIN;
    return -1;
}

namespace {

SharedConfig* engineBlock = nullptr;

// The network interface as the unit would have it, without asking the
// kernel or running route.
class quietNetIf : public netIf {
public:
    std::string ipv4(const char*) override { return "192.168.1.20"; }
    std::string mac(const char*) override { return "00:11:22:33:44:55"; }
    state ifState(const char*) override
    {
        state s;
        s.haveAddr = s.haveMask = s.haveBroadcast = true;
        s.addr = "192.168.1.20";
        s.mask = "255.255.255.0";
        s.broadcast = "192.168.1.255";
        s.running = true;
        return s;
    }
    int defaultGateway(std::string* gateway) override
    {
        *gateway = "192.168.1.1";
        return 0;
    }
    bool nameServers(std::vector<std::string>* servers) override
    {
        *servers = {"192.168.1.1"};
        return true;
    }
};

// The engine is ready at once: the main screen's start-up wait ends.
void engineReady(int)
{
    engineBlock->mgrRdy = 1;
    engineBlock->mgrRunning = 0;
}

void noWait(int) {}

} // namespace

namespace fuzzPanel {

void enter(const char* name, SharedConfig* block)
{
    // libFuzzer's child processes (-fork, -merge) stay in the namespaces
    // of the process that started them, with its /tmp.
    if (!getenv("ZK_FUZZ_SANDBOXED")) {
        std::string why;
        if (!sandbox::enter(&why))
            fprintf(stderr, "%s: no private namespaces (%s): taps reach this system's files\n", name,
                    why.c_str());
        else if (mount("/dev/null", "/dev/log", nullptr, MS_BIND, nullptr) != 0 && errno != ENOENT)
            fprintf(stderr, "%s: the system log stays open\n", name);
        if (sandbox::active())
            setenv("ZK_FUZZ_SANDBOXED", "1", 1);
    }
    // Nor through a shell.
    setenv("PATH", "/nonexistent-fuzz-path", 1);
    static quietNetIf eth;
    netIf::use(&eth);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    static int argc = 1;
    static std::string appName = name;
    static char* argv[] = {appName.data(), nullptr};
    // Never destroyed: the screens and overlays live until the process ends.
    app = new QApplication(argc, argv);
    if (!freopen("/dev/null", "w", stdout))
        fprintf(stderr, "%s: the screens' traces stay on\n", name);
    engineBlock = block;
    cf = block;
    st.theme = new GuiColors;
    mainScreenBase::sleepMs = engineReady;
    azScope::sleepMs = noWait;
    setupUpd::sleepMs = noWait;
    setupUsb::waitMs = noWait;
    setupHdmiStat::sleepMs = noWait;
}

} // namespace fuzzPanel
