// The six operations of the USB transfer screen and the stick detection.
// Every tool runs from an argument vector (core/platform/runProgram.h): the
// serial number in an archive name, the file names and the patterns of the
// diagnostics never pass through a shell.
#include "update/setupUsb.h"

#include "core/platform/runProgram.h"
#include "core/siteSettings.h"
#include "core/zk.h"
#include "core/zkutil.h"
#include "setup/tellError.h"
#include "update/tarCheck.h"
#include "widgets/alertBox.h"
#include "widgets/errorBox.h"

#include <QCoreApplication>
#include <glob.h>
#include <unistd.h>
#include <vector>
#include <sys/stat.h>
#include <syslog.h>
#include <cstdio>
#include <cstring>

namespace {

const char* const stickDir = "/tmp/mnt";
const char* const unpackDir = "/tmp/uz";
const char* const checkFile = "/tmp/uz/.archive.tar";   // beside rwm/, never copied
const char* const configDirs[] = {"/rwm/format", "/rwm/eq", "/rwm/profile", "/rwm/dirac"};

// Files of /rwm that belong to this unit alone and hold secrets: the link
// token, the service password and the site settings. A stick is not the
// place for them, and another unit's must not replace them.
const char* const ownFiles[] = {"zk47.auth", "zk47.service", "zk47.site"};

const runProgram::options quiet = runProgram::options::quiet();

std::string stickFile(const std::string& name)
{
    return std::string(stickDir) + "/" + name;
}

bool exists(const std::string& path)
{
    struct stat sb;
    return stat(path.c_str(), &sb) == 0;
}

// The serial number, read within its 20 bytes; a '/' would reach outside
// the stick's top directory and becomes '_'.
std::string serialText()
{
    if (!cf)
        return {};
    std::string s(cf->serialNo, strnlen(cf->serialNo, sizeof cf->serialNo));
    for (char& c : s)
        if (c == '/' || c == 0)
            c = '_';
    return s;
}

void showWait(const char* text)
{
    if (alert)
        alert->on(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void hideWait()
{
    if (alert)
        alert->off();
}

void rwmWritable()
{
    if (util)
        util->rwmAccess(1);
}

void rwmReadOnly()
{
    if (util)
        util->rwmReadOnly();
}

} // namespace

std::string setupUsb::configName()
{
    return "zk47_" + serialText() + ".tgz";
}

std::string setupUsb::diagName()
{
    return "DIAG_" + serialText() + ".tgz";
}

bool setupUsb::detectStick()
{
    mkdir(stickDir, 0755);
    runProgram::run({"umount", stickDir}, quiet);
    for (const char* key : {siteKey::stickPartition, siteKey::stickDisk}) {
        const std::string dev = siteSettings::value(key);
        if (!dev.empty() && runProgram::run({"mount", "-t", "vfat", dev, stickDir}, quiet) == 0)
            return true;
    }
    return false;
}

void setupUsb::runSelected()
{
    switch (selectedOp) {
    case loadConfig:
    case loadMaster: {
        showWait("Loading..\nPlease Wait..");
        const int status = loadArchive(selectedOp == loadMaster ? "zk47_MASTER.tgz" : configName(),
                                       selectedOp == loadMaster);
        waitMs(5000);
        hideWait();
        if (status == 0) {
            setState(restarting);
            startTicks(restartMs);
        } else {
            setState(loadFailed);
        }
        update();
        break;
    }
    case saveConfig:
    case saveMaster:
    case saveDiag: {
        showWait(selectedOp == saveDiag ? "Saving Diag Data..\nPlease Wait.." : "Saving..\nPlease Wait..");
        const std::string name = selectedOp == saveMaster ? "zk47_MASTER.tgz"
                                 : selectedOp == saveDiag ? diagName() : configName();
        const int status = saveArchive(name, selectedOp);
        runProgram::run({"umount", stickDir});
        waitMs(5000);
        hideWait();
        if (status != 0)
            setState(saveFailed);
        else
            leave();
        update();
        break;
    }
    case loadScreenSaver:
        loadScreenSaverFiles();
        break;
    }
}

// Unpacks the archive into a RAM file system, checks it, and only then
// replaces the four directories and copies the rest over /rwm. 0 on
// success; on any failure before the copy /rwm is as it was.
int setupUsb::loadArchive(const std::string& name, bool master)
{
    rwmWritable();
    mkdir(unpackDir, 0700);
    int status = runProgram::run({"mount", "-t", "tmpfs", "tmpfs", unpackDir});
    if (status == 0) {
        // One decompression into the RAM file system: the bytes checked are
        // the bytes unpacked, whatever the stick does meanwhile.
        status = runProgram::run({"gzip", "-dc", stickFile(name)}, runProgram::options::intoFile(checkFile));
        std::string why;
        if (status == 0 && !tarCheck::rwmTree(checkFile, &why)) {
            printf("usb load: %s refused: %s\n", name.c_str(), why.c_str());
            status = 1;
        }
        if (status == 0)
            status = runProgram::run({"tar", "-C", unpackDir, "--no-same-owner",
                                       "--no-same-permissions", "-xf", checkFile});
        unlink(checkFile);
        const std::string tree = std::string(unpackDir) + "/rwm";
        struct stat sb;
        if (status == 0 && (lstat(tree.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)))
            status = 1;
        if (status == 0) {
            if (master)
                runProgram::run({"rm", "-f", tree + "/pointercal"});   // the unit keeps its own
            for (const char* own : ownFiles)
                runProgram::run({"rm", "-rf", tree + "/" + own});
            std::vector<std::string> rm{"rm", "-rf"}, mk{"mkdir"};
            for (const char* d : configDirs) {
                rm.push_back(d);
                mk.push_back(d);
            }
            runProgram::run(rm);
            runProgram::run(mk);
            status = runProgram::run({"cp", "-a", tree + "/.", "/rwm"});
        }
    }
    runProgram::run({"umount", unpackDir}, quiet);
    runProgram::run({"umount", stickDir}, quiet);
    return status;
}

int setupUsb::saveArchive(const std::string& name, int op)
{
    if (op == saveMaster)
        runProgram::run({"rm", "-rf", stickFile("zk53_MASTER")});
    if (op == saveDiag)
        rwmWritable();   // and it stays so
    std::vector<std::string> tar{"tar"};
    for (const char* own : ownFiles)
        tar.push_back(std::string("--exclude=rwm/") + own);
    tar.insert(tar.end(), {"-czf", stickFile(name)});
    if (op != saveDiag) {
        tar.push_back("/rwm");
    } else {
        // Only what exists: a missing /tmp/core must not fail the save.
        for (const char* pattern : {"/var/log/messages*", "/rwm", "/tmp/core", "/tmp/dlog*.txt", "/tmp/aw*.txt"}) {
            glob_t g = {};
            if (glob(pattern, 0, nullptr, &g) == 0)
                for (size_t i = 0; i < g.gl_pathc; ++i)
                    tar.push_back(g.gl_pathv[i]);
            globfree(&g);
        }
    }
    return runProgram::run(tar);
}

void setupUsb::loadScreenSaverFiles()
{
    const std::string splash = stickFile("custom.spl");
    if (exists(splash)) {
        showWait("Loading custom splash-screen");
        if (util && util->loadSplash(splash.c_str()) == 0) {
            showWait("Custom Splash Updated");
            waitMs(2000);
            hideWait();
        } else {
            hideWait();
            tellError(tr("Custom Splash Load Failed"));
        }
    }
    loadColors();
    showWait("Loading..\nPlease Wait..");
    rwmWritable();
    const int status = runProgram::run({"cp", stickFile("zk47.jpg"), "/rwm"});
    if (status != 0)
        syslog(LOG_ERR, "copy failed on zk47.jpg");
    if (!cf || cf->devMachine == 0)
        rwmReadOnly();
    runProgram::run({"umount", stickDir});
    waitMs(5000);
    hideWait();
    if (status == 0)
        leave();
    else
        setState(loadFailed);
    update();
}

void setupUsb::loadColors()
{
    struct stat sb;
    const std::string colours = stickFile("guicolors.txt");
    const int ret = stat(colours.c_str(), &sb);
    printf("stat ret %d\n", ret);
    if (ret != 0)
        return;
    showWait("Loading custom colors");
    rwmWritable();
    runProgram::run({"cp", colours, "/rwm"});
    rwmReadOnly();
    showWait("Custom Colors Updated");
    waitMs(2000);
    hideWait();
}
