// Fuzz target: the colour file. Arbitrary bytes are read as a colour file;
// every setting taken from it must be a valid colour, and nothing may
// crash or overflow.
#include "core/guiColors.h"

#include <sys/mman.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!freopen("/dev/null", "w", stdout))
        return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int fd = memfd_create("guicolors", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    GuiColors theme;
    theme.entries.clear();
    theme.readConfig("/proc/self/fd/" + std::to_string(fd));
    close(fd);
    for (const GuiColors::colorEnt& e : theme.entries) {
        QColor c = e.color;
        if (!c.isValid() || c.red() < 0 || c.red() > 255 || c.green() < 0 || c.green() > 255 ||
            c.blue() < 0 || c.blue() > 255 || e.name.empty() || e.name.size() > 63)
            abort();
    }
    return 0;
}
