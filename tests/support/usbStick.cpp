#include "usbStick.h"

#include "scratchDir.h"

#include "core/siteSettings.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string realMount()
{
    for (const char* p : {"/usr/bin/mount", "/bin/mount", "/usr/sbin/mount", "/sbin/mount"})
        if (access(p, X_OK) == 0)
            return p;
    // With no candidate found, the bare name is left for the shell to find.
    return "mount";
}

} // namespace

usbStick::usbStick()
{
    base = "/tmp/usbStick." + std::to_string(getpid());
    // The empty suffix creates base itself, so it must come first for the nested folders to be
    // made.
    for (const char* d : {"", "/media", "/dev", "/bin"})
        mkdir((base + d).c_str(), 0755);
    const std::string front = base + "/bin/mount";
    // Only the exact form "-t vfat <dir> <target>" is rewritten; -d follows the device symlink, so
    // an inserted device passes the test and an absent one does not.
    writeFile(front, "#!/bin/sh\n"
                     "if [ \"$1\" = -t ] && [ \"$2\" = vfat ] && [ $# -eq 4 ] && [ -d \"$3\" ]; then\n"
                     "  exec " + realMount() + " --bind \"$3\" \"$4\"\n"
                     "fi\n"
                     "exec " + realMount() + " \"$@\"\n");
    chmod(front.c_str(), 0755);
    const char* p = getenv("PATH");
    oldPath = p ? p : "/usr/bin:/bin";
    setenv("PATH", (base + "/bin:" + oldPath).c_str(), 1);
    siteSettings::set(siteKey::stickPartition, partitionDevice());
    siteSettings::set(siteKey::stickDisk, diskDevice());
}

usbStick::~usbStick()
{
    remove();
    setenv("PATH", oldPath.c_str(), 1);
    std::string out;
    // Files of the stick live in the test's private /tmp and go with it.
}

std::string usbStick::path(const std::string& name) const
{
    return base + "/media/" + name;
}

void usbStick::put(const std::string& name, const std::string& data)
{
    writeFile(path(name), data);
}

void usbStick::putDir(const std::string& name)
{
    mkdir(path(name).c_str(), 0755);
}

std::string usbStick::read(const std::string& name) const
{
    return readFile(path(name));
}

void usbStick::insert(bool wholeDisk)
{
    const std::string dev = wholeDisk ? diskDevice() : partitionDevice();
    // Unlinking first lets a second insert replace the link, since symlink refuses an existing
    // path.
    unlink(dev.c_str());
    symlink((base + "/media").c_str(), dev.c_str());
}

void usbStick::remove()
{
    // MNT_DETACH unmounts even while the mount is busy; a failure when nothing is mounted is
    // ignored.
    umount2("/tmp/mnt", MNT_DETACH);
    unlink(partitionDevice().c_str());
    unlink(diskDevice().c_str());
}
