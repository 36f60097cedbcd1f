// Save and load of a 50 MB /rwm through the USB transfer screen's
// operations (the fixed 5 s waits left out), beside plain "tar -czf" and
// "tar -xzf" of the same tree. Goal: at least 0.8 of the plain rate for
// both. Runs in private namespaces (/tmp and /rwm are its own tmpfs).
#include "benchApp.h"
#include "benchSupport.h"
#include "core/platform/rwmMount.h"
#include "core/platform/runProgram.h"
#include "update/setupUsb.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace {

struct tmpfsRwm : rwmMount {
    int remount(bool writable) override
    {
        return mount("tmpfs", "/rwm", "tmpfs", MS_REMOUNT | (writable ? 0 : MS_RDONLY), nullptr);
    }
};

double seconds(const std::function<int()>& step, int* status)
{
    const auto t0 = std::chrono::steady_clock::now();
    *status = step();
    return benchSupport::secondsSince(t0);
}

// 50 MB in the four folders and beside them: text-like files that
// compress as configuration does, and some noise that does not.
void fillRwm()
{
    std::mt19937 rng(47);
    const char* dirs[] = {"format", "eq", "profile", "dirac"};
    for (const char* d : dirs)
        mkdir((std::string("/rwm/") + d).c_str(), 0755);
    size_t total = 0;
    for (int i = 0; total < 50u << 20; ++i) {
        std::string data;
        const size_t size = 256 * 1024;
        data.reserve(size);
        if (i % 4 == 3) {
            while (data.size() < size)
                data.push_back(char(rng()));
        } else {
            while (data.size() < size)
                data += "gain=" + std::to_string(rng() % 2000) + " delay=" + std::to_string(rng() % 99) + "\n";
        }
        std::ofstream(std::string("/rwm/") + dirs[i % 4] + "/f" + std::to_string(i)) << data;
        total += data.size();
    }
}

bool bindStick()
{
    mkdir("/tmp/stick", 0755);
    mkdir("/tmp/mnt", 0755);
    return mount("/tmp/stick", "/tmp/mnt", nullptr, MS_BIND, nullptr) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    benchSupport::benchApp app(argc, argv, "bench_usbTransfer");
    if (!app.sandboxed())
        return 1;
    tmpfsRwm rwm;
    rwmMount::use(&rwm);
    setupUsb::waitMs = [](int) {};
    fillRwm();

    setupUsb screen;
    int status = 0;
    // The first event round loads fonts and the platform: not part of a transfer.
    QCoreApplication::processEvents();

    // Plain tar first, then the screen's save onto the same kind of stick.
    mkdir("/tmp/stick", 0755);
    const double plainSave = seconds([] { return runProgram::run({"tar", "-czf", "/tmp/stick/plain.tgz", "/rwm"}); }, &status);
    if (status != 0 || !bindStick())
        return fprintf(stderr, "plain save failed\n"), 1;
    const double save = seconds([&] { screen.runSelected(); return 0; }, &status);   // save configuration
    struct stat sb;
    if (stat("/tmp/stick/zk47_.tgz", &sb) != 0)
        return fprintf(stderr, "the screen's save wrote nothing\n"), 1;

    mkdir("/tmp/plainOut", 0755);
    mount("tmpfs", "/tmp/plainOut", "tmpfs", 0, nullptr);
    const double plainLoad = seconds([] { return runProgram::run({"tar", "-C", "/tmp/plainOut", "-xzf", "/tmp/stick/plain.tgz"}); }, &status);
    if (status != 0 || !bindStick())
        return fprintf(stderr, "plain load failed\n"), 1;
    // Choose "load configuration" as a press would, then run it.
    const double load = seconds([&] {
        screen.selectOp(setupUsb::loadConfig);
        screen.runSelected();
        return screen.state() == setupUsb::restarting ? 0 : 1;
    }, &status);
    if (status != 0)
        return fprintf(stderr, "the screen's load failed\n"), 1;

    const double mb = double(sb.st_size) / 1e6;
    printf("archive %.1f MB compressed\n", mb);
    printf("save: screen %.2f s, plain tar -czf %.2f s, ratio of rates %.2f (goal >= 0.8)\n", save,
           plainSave, plainSave / save);
    printf("load: screen %.2f s, plain tar -xzf %.2f s, ratio of rates %.2f (goal >= 0.8)\n", load,
           plainLoad, plainLoad / load);
    return 0;
}
