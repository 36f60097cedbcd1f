// The USB Save/Restore screen against the stand-in engine, a stand-in
// stick (a bound folder), /rwm as the sandbox's tmpfs (remounted for real
// by the /rwm layer), the boot flash as a file, and the real tar, gzip, cp
// and killall.
#include "screenFixture.h"
#include "scratchDir.h"
#include "timerTick.h"
#include "usbStick.h"
#include "gallery.h"
#include "pixelCount.h"

#include "core/platform/runProgram.h"
#include "core/platform/rwmMount.h"
#include "core/platform/splashFlash.h"
#include "core/siteSettings.h"
#include "core/zk.h"
#include "core/zkutil.h"
#include "update/setupUsb.h"
#include "update/tarCheck.h"
#include "widgets/alertBox.h"
#include "widgets/errorBox.h"

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>
#include <cerrno>

#include <QAbstractEventDispatcher>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#if defined(ZK_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;

namespace {

// One erase block of the file flash: 0x10000, that is 65536 bytes.
constexpr long flashBlock = 0x10000;

// /rwm is the sandbox's tmpfs: remounting it read-only or writable is real.
struct tmpfsRwm : rwmMount {
    int remount(bool writable) override
    {
        // MS_REMOUNT changes the live tmpfs's flags. MS_RDONLY is added only when writable is
        // false, and mount's 0 or -1 is passed back.
        return mount("tmpfs", "/rwm", "tmpfs", MS_REMOUNT | (writable ? 0 : MS_RDONLY), nullptr);
    }
};

// The boot flash as a file; the erase fills the erased blocks with 0xFF.
struct fileFlash : splashFlash {
    std::string path = "/tmp/mtd0";
    int erases = 0;
    const char* device() override { return path.c_str(); }
    long eraseSize() override { return flashBlock; }
    // Writes count*65536 bytes of 0xFF at offset. For count 1 at splashOffset, that is exactly one
    // block. erases counts the calls, so a test can check that a refused splash erased nothing.
    int erase(long offset, int count) override
    {
        ++erases;
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(offset);
        f << std::string(size_t(count * flashBlock), '\xff');
        return 0;
    }
};

bool rwmReadOnly()
{
    struct statvfs v;
    // True only when statvfs succeeds and reports the ST_RDONLY flag.
    return statvfs("/rwm", &v) == 0 && (v.f_flag & ST_RDONLY);
}

bool stickMounted()
{
    std::ifstream m("/proc/self/mounts");
    std::string dev, dir, rest;
    // Reads device and mount point, then drops the rest of the line. It is true when some mount
    // point is exactly /tmp/mnt.
    while (m >> dev >> dir && std::getline(m, rest))
        if (dir == "/tmp/mnt")
            return true;
    return false;
}

// Every file below a folder with its content ("dir/" for folders).
std::map<std::string, std::string> tree(const std::string& root)
{
    // Keys are paths relative to root. Folders get a trailing "/" and empty content, so empty
    // folders also show up in a comparison. The error_code form gives an empty map when root is
    // missing.
    std::map<std::string, std::string> t;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string rel = fs::relative(it->path(), root).string();
        if (it->is_directory())
            t[rel + "/"] = "";
        else
            t[rel] = readFile(it->path().string());
    }
    return t;
}

void put(const std::string& path, const std::string& data)
{
    fs::create_directories(fs::path(path).parent_path());
    writeFile(path, data);
}

// Member names of a .tgz, as tar lists them.
std::vector<std::string> members(const std::string& tgz)
{
    const std::string list = "/tmp/members.txt";
    // Lists the archive with the real tar into a file, then splits the listing into lines.
    EXPECT_EQ(runProgram::run({"tar", "-tzf", tgz}, runProgram::options::intoFile(list)), 0);
    std::vector<std::string> names;
    std::istringstream in(readFile(list));
    for (std::string line; std::getline(in, line);)
        names.push_back(line);
    return names;
}

// A hand-made tar member, for archives that tar itself would not write.
struct rawMember {
    std::string name;
    char type = '0';
    std::string data = {};
    std::string link = {};
    unsigned mode = 0644;
};

// Writes one 512-byte ustar header per member. Name is at 0, mode at 100, uid and gid at 108 and
// 116, the size in 11 octal digits at 124, mtime at 136, the type at 156, the link at 157, and
// "ustar" and "00" at 257 and 263. The member's data follows, padded to 512 bytes: 5000 bytes take
// 5120. Two zero blocks end the archive.
std::string rawTar(const std::vector<rawMember>& ms)
{
    std::string out;
    for (const rawMember& m : ms) {
        char h[512] = {};
        strncpy(h, m.name.c_str(), 100);
        snprintf(h + 100, 8, "%07o", m.mode);
        snprintf(h + 108, 8, "%07o", 0);
        snprintf(h + 116, 8, "%07o", 0);
        snprintf(h + 124, 12, "%011lo", (unsigned long)m.data.size());
        snprintf(h + 136, 12, "%011o", 0);
        h[156] = m.type;
        strncpy(h + 157, m.link.c_str(), 100);
        memcpy(h + 257, "ustar", 6);
        memcpy(h + 263, "00", 2);
        // The checksum is summed with its own field as eight spaces. It is then written as six
        // octal digits and a NUL, and the eighth byte stays a space.
        memset(h + 148, ' ', 8);
        unsigned sum = 0;
        for (unsigned char c : h)
            sum += c;
        snprintf(h + 148, 8, "%06o", sum);
        out.append(h, 512);
        out += m.data;
        out.append((512 - m.data.size() % 512) % 512, '\0');
    }
    out.append(1024, '\0');
    return out;
}

std::string gzipped(const std::string& raw)
{
    // -n keeps the name and time out of the output. The old .gz is removed first because gzip
    // refuses to write over an existing file.
    writeFile("/tmp/raw.tar", raw);
    unlink("/tmp/raw.tar.gz");
    EXPECT_EQ(runProgram::run({"gzip", "-n", "/tmp/raw.tar"}), 0);
    return readFile("/tmp/raw.tar.gz");
}

// A .tgz of a staged rwm/ tree made by the real tar.
std::string realArchive(const std::map<std::string, std::string>& files)
{
    // Stages the entries under rwm/. Names ending in "/" become empty folders. The real tar then
    // packs rwm from /tmp/stage.
    fs::remove_all("/tmp/stage");
    fs::create_directories("/tmp/stage/rwm");
    for (const auto& [name, data] : files) {
        if (name.back() == '/')
            fs::create_directories("/tmp/stage/rwm/" + name);
        else
            put("/tmp/stage/rwm/" + name, data);
    }
    EXPECT_EQ(runProgram::run({"tar", "-C", "/tmp/stage", "-czf", "/tmp/stage.tgz", "rwm"}), 0);
    return readFile("/tmp/stage.tgz");
}

std::string splashImage(size_t size, bool goodMarker)
{
    // Fills the image with 0x5a and stores the marker in its first four bytes, lowest byte first.
    // A bad image gets some other value there.
    std::string data(size, '\x5a');
    const uint32_t marker = goodMarker ? ZkUtil::splashMarker : 0x12345678;
    for (int i = 0; i < 4; ++i)
        data[size_t(i)] = char(marker >> (8 * i));
    return data;
}

// The unit's own /rwm before each test: one file in each configuration folder plus calibration,
// automation and a service file.
const std::map<std::string, std::string> unitRwm = {
    {"format/house.fmt", "unit format"},
    {"eq/house.eq", "unit eq"},
    {"profile/house.prf", "unit profile"},
    {"dirac/house.drc", "unit dirac"},
    {"pointercal", "unit calibration"},
    {"automation.xml", "unit automation"},
    {"zk47.service", "unit service password"},
};

struct Usb : screenFixture {
    tmpfsRwm rwmLayer;
    fileFlash flash;
    std::unique_ptr<usbStick> stick;
    std::vector<int> waits;
    std::vector<int> screens;
    std::string serial = "47ABC";   // what the engine answers to SERIALNO

    void SetUp() override
    {
        screenFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        siteSettings::path = "/tmp/zk47.site";
        rwmMount::use(&rwmLayer);
        splashFlash::use(&flash);
        // A fresh file flash filled with 0x55, nine blocks past splashOffset.
        writeFile(flash.path, std::string(ZkUtil::splashOffset + 9 * flashBlock, '\x55'));
        util = new ZkUtil;
        alert = new alertBox;
        alert->bootHold = 0;
        err = new errorBox;
        waitsSeen = &waits;
        // The lambda captures nothing, so it reaches the waits vector through the static pointer
        // set just above.
        setupUsb::waitMs = [](int ms) { waitsSeen->push_back(ms); };
        for (const auto& [name, data] : unitRwm)
            put("/rwm/" + name, data);
        stick = std::make_unique<usbStick>();
        engine("serial " + serial);
    }
    void TearDown() override
    {
        stick.reset();
        // /rwm is made writable again, since a test may leave it read-only and the next SetUp
        // writes into it.
        rwmLayer.remount(true);
        rwmMount::use(nullptr);
        splashFlash::use(nullptr);
        delete err;
        delete alert;
        delete util;
        err = nullptr;
        alert = nullptr;
        util = nullptr;
        screenFixture::TearDown();
    }

    void follow(setupUsb& s)
    {
        QObject::connect(&s, &setupUsb::cs, [this](int id) { screens.push_back(id); });
    }

    // Shows the screen and lets the first detection tick find the stick.
    void showMounted(setupUsb& s, bool wholeDisk = false)
    {
        follow(s);
        show(s);
        // Waits until the engine's answer to SERIALNO has filled cf->serialNo.
        ASSERT_TRUE(waitFor([&] { return fieldText(cf->serialNo) == serial; }))
            << "SERIALNO was not answered";
        stick->insert(wholeDisk);
        // One detection tick, run by hand, mounts the just-inserted stick.
        tick(&s, s.timer());
        ASSERT_EQ(s.state(), setupUsb::mounted);
    }

    void choose(setupUsb& s, int op)
    {
        pressControl(s, s.controls, setupUsb::idOp0 + op);
        ASSERT_EQ(s.selected(), op);
    }

    void copy(setupUsb& s) { pressControl(s, s.controls, setupUsb::idCopy); }

    std::map<std::string, std::string> configDirs()
    {
        std::map<std::string, std::string> t;
        // Keeps only the entries under the four configuration folders that a load replaces.
        for (const auto& [name, data] : tree("/rwm"))
            for (const char* d : {"format/", "eq/", "profile/", "dirac/"})
                if (name.rfind(d, 0) == 0)
                    t[name] = data;
        return t;
    }

    static inline std::vector<int>* waitsSeen = nullptr;
};

} // namespace

// --- detection -------------------------------------------------------------

TEST_F(Usb, FindsTheStickThroughThePartitionOrTheWholeDevice)
{
    for (bool wholeDisk : {false, true}) {
        SCOPED_TRACE(wholeDisk ? "whole device" : "partition");
        setupUsb s;
        // Each round uses a new screen, and ends by hiding it and removing the stick for the next
        // one.
        show(s);
        EXPECT_EQ(s.state(), setupUsb::waiting);
        EXPECT_EQ(s.timerInterval(), setupUsb::detectMs);
        const int ticker = s.timer();
        tick(&s, ticker);   // no stick yet: tried again next second
        EXPECT_EQ(s.state(), setupUsb::waiting);
        EXPECT_EQ(s.timer(), ticker);
        EXPECT_FALSE(stickMounted());

        stick->put("marker.txt", "on the stick");
        stick->insert(wholeDisk);
        tick(&s, ticker);
        EXPECT_EQ(s.state(), setupUsb::mounted);
        EXPECT_EQ(s.timer(), 0) << "the detection stops once mounted";
        // The file is read through the mount point, which proves the stick itself was mounted
        // there.
        EXPECT_EQ(readFile("/tmp/mnt/marker.txt"), "on the stick");
        s.hide();
        stick->remove();
    }
}

TEST_F(Usb, ShowingAgainStartsWaitingWithTheChoiceKept)
{
    setupUsb s;
    showMounted(s);
    choose(s, setupUsb::saveDiag);
    // Cancel goes back to screen 18.
    pressControl(s, s.controls, setupUsb::idCancel);
    EXPECT_EQ(screens, (std::vector<int>{18}));
    EXPECT_TRUE(stickMounted()) << "Cancel leaves the stick mounted";
    s.hide();
    show(s);
    EXPECT_EQ(s.state(), setupUsb::waiting);
    EXPECT_EQ(s.selected(), setupUsb::saveDiag);
    tick(&s, s.timer());   // unmounts and mounts again
    EXPECT_EQ(s.state(), setupUsb::mounted);
    pressControl(s, s.controls, setupUsb::idCancel);
    s.hide();
    show(s);
    // Seen from waiting, the panel button also goes to screen 18.
    pressControl(s, s.controls, setupUsb::idPanel);
    EXPECT_FALSE(stickMounted()) << "the panel button unmounts";
    EXPECT_EQ(screens.back(), 18);
}

// --- saves -------------------------------------------------------------

TEST_F(Usb, SavesAreNamedAfterTheSerialThatShowAsksFor)
{
    // A serial that a shell would run: it must stay one inert name.
    serial = "4'7\"$(touch pwn)";
    // The engine now answers with this serial for the whole test.
    engine("serial " + serial);
    struct saveCase {
        int op;
        std::string file;
    };
    const saveCase cases[] = {
        {setupUsb::saveConfig, "zk47_" + serial + ".tgz"},
        {setupUsb::saveMaster, "zk47_MASTER.tgz"},
        {setupUsb::saveDiag, "DIAG_" + serial + ".tgz"},
    };
    // The test expects this folder to be gone after the saves.
    stick->putDir("zk53_MASTER");
    put("/tmp/dlog1.txt", "engine log");
    for (const saveCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Clearing the serial makes each show ask again, which gives three SERIALNO requests for
        // three shows.
        memset(cf->serialNo, 0, sizeof cf->serialNo);
        setupUsb s;
        screens.clear();
        showMounted(s);
        choose(s, c.op);
        copy(s);
        EXPECT_EQ(screens, (std::vector<int>{18})) << "back to System Setup";
        EXPECT_FALSE(stickMounted());
        ASSERT_TRUE(fs::exists(stick->path(c.file)));
        std::set<std::string> names;
        for (const std::string& m : members(stick->path(c.file)))
            names.insert(m);
        EXPECT_TRUE(names.count("rwm/format/house.fmt"));
        EXPECT_TRUE(names.count("rwm/pointercal"));
        // The saves must leave out the service and auth files even though /rwm holds the service
        // file.
        EXPECT_FALSE(names.count("rwm/zk47.service")) << "the unit's secrets stay on the unit";
        EXPECT_FALSE(names.count("rwm/zk47.auth"));
        if (c.op == setupUsb::saveDiag) {
            EXPECT_TRUE(names.count("tmp/dlog1.txt"));
        } else {
            for (const std::string& m : names)
                EXPECT_EQ(m.rfind("rwm/", 0), 0u) << m;
        }
        // Each save waits 5000 ms exactly once.
        EXPECT_EQ(std::count(waits.begin(), waits.end(), 5000), 1);
        waits.clear();
        s.hide();
        stick->remove();
    }
    EXPECT_FALSE(fs::exists(stick->path("zk53_MASTER")));
    EXPECT_FALSE(fs::exists("pwn"));
    EXPECT_FALSE(fs::exists("/tmp/mnt/pwn"));
    const texts sent = link();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "SERIALNO"), 3);
}

TEST_F(Usb, AFailedSaveShowsSaveFailed)
{
    stick->putDir("zk47_47ABC.tgz");   // tar cannot write over a folder
    setupUsb s;
    showMounted(s);
    choose(s, setupUsb::saveConfig);
    copy(s);
    // The failed save stays on the screen in saveFailed, with no screen change and the stick
    // unmounted.
    EXPECT_EQ(s.state(), setupUsb::saveFailed);
    EXPECT_TRUE(screens.empty());
    EXPECT_FALSE(stickMounted());
    pressControl(s, s.controls, setupUsb::idPanel);
    EXPECT_EQ(screens, (std::vector<int>{18}));
}

// --- loads -------------------------------------------------------------

TEST_F(Usb, LoadsReplaceTheFourFoldersAndRestartUntilHidden)
{
    for (bool master : {false, true}) {
        SCOPED_TRACE(master ? "master" : "unit");
        for (const auto& [name, data] : unitRwm)
            put("/rwm/" + name, data);
        // The archive brings new files, an empty eq/, other top-level files, and a service file
        // from another unit.
        const std::string archive = realArchive({{"format/new.fmt", "new format"},
                                                 {"eq/", ""},
                                                 {"profile/new.prf", "new profile"},
                                                 {"dirac/new.drc", "new dirac"},
                                                 {"pointercal", "archive calibration"},
                                                 {"extra.txt", "extra"},
                                                 {"zk47.service", "another unit's password"}});
        stick->put(master ? "zk47_MASTER.tgz" : "zk47_47ABC.tgz", archive);
        setupUsb s;
        showMounted(s);
        choose(s, master ? setupUsb::loadMaster : setupUsb::loadConfig);
        copy(s);
        EXPECT_EQ(s.state(), setupUsb::restarting);
        EXPECT_EQ(s.timerInterval(), setupUsb::restartMs);
        // The four folders are replaced whole: the unit's house files are gone, and eq/ is now
        // empty.
        EXPECT_EQ(configDirs(), (std::map<std::string, std::string>{{"format/", ""},
                                                                     {"format/new.fmt", "new format"},
                                                                     {"eq/", ""},
                                                                     {"profile/", ""},
                                                                     {"profile/new.prf", "new profile"},
                                                                     {"dirac/", ""},
                                                                     {"dirac/new.drc", "new dirac"}}));
        EXPECT_EQ(readFile("/rwm/extra.txt"), "extra");
        EXPECT_EQ(readFile("/rwm/automation.xml"), "unit automation");
        // The service file is never taken from the archive. Calibration is taken only by a unit
        // load, not by a master load.
        EXPECT_EQ(readFile("/rwm/zk47.service"), "unit service password");
        EXPECT_EQ(readFile("/rwm/pointercal"), master ? "unit calibration" : "archive calibration");
        EXPECT_FALSE(rwmReadOnly()) << "a load leaves /rwm writable";
        EXPECT_FALSE(stickMounted());
        EXPECT_TRUE(screens.empty());
        s.hide();
        // Hiding stops the restart timer, and no timer remains registered on the screen.
        EXPECT_EQ(s.timer(), 0) << "hiding ends the restart ticks";
        EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(&s).isEmpty());
        stick->remove();
    }
}

TEST_F(Usb, ALoadThatCannotReplaceTheConfigurationLeavesRwmAlone)
{
    struct badCase {
        const char* what;
        std::string archive;   // empty: no archive on the stick
    };
    // Each case must fail and leave /rwm exactly as before. The cases are no file; no rwm/ folder;
    // an empty tar; a link inside rwm/ with a member below it; a hard link; ../ inside or first in
    // the path; an absolute path; a device node; a set-id mode; bytes that are not gzip; and gzip
    // cut at 600 bytes.
    const badCase cases[] = {
        {"missing", ""},
        {"without rwm/", gzipped(rawTar({{"etc/passwd", '0', "x"}}))},
        {"empty tar", gzipped(rawTar({}))},
        {"symbolic link", gzipped(rawTar({{"rwm/", '5', "", "", 0755},
                                          {"rwm/format", '2', "", "/etc"},
                                          {"rwm/format/evil", '0', "evil"}}))},
        {"hard link", gzipped(rawTar({{"rwm/eq", '1', "", "/etc/passwd"}}))},
        {"parent path", gzipped(rawTar({{"rwm/", '5', "", "", 0755}, {"rwm/../../tmp/evil", '0', "evil"}}))},
        {"dot-dot first", gzipped(rawTar({{"../rwm/format/x", '0', "evil"}}))},
        {"absolute", gzipped(rawTar({{"/rwm/format/x", '0', "evil"}}))},
        {"device", gzipped(rawTar({{"rwm/dev", '3', ""}}))},
        {"set-id", gzipped(rawTar({{"rwm/tool", '0', "x", "", 04755}}))},
        {"not gzip", "plain text, not an archive"},
        {"cut short", gzipped(rawTar({{"rwm/format/x", '0', std::string(5000, 'x')}}).substr(0, 600))},
    };
    // The snapshot taken before the cases; every case must leave /rwm equal to it.
    const auto before = tree("/rwm");
    for (const badCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.archive.empty())
            stick->put("zk47_47ABC.tgz", c.archive);
        setupUsb s;
        showMounted(s);
        choose(s, setupUsb::loadConfig);
        copy(s);
        EXPECT_EQ(s.state(), setupUsb::loadFailed);
        EXPECT_EQ(tree("/rwm"), before);
        EXPECT_FALSE(fs::exists("/tmp/evil"));
        EXPECT_FALSE(stickMounted());
        EXPECT_FALSE(fs::exists("/tmp/uz/rwm")) << "the RAM file system is gone";
        s.hide();
        stick->remove();
        // The archive is removed so the next case starts from its own file, or from none.
        unlink(stick->path("zk47_47ABC.tgz").c_str());
    }
}

TEST(UsbArchiveCheck, TakesWhatTarWritesAndRefusesTheRest)
{
    REQUIRE_SANDBOX();
    // Real tar output, with a name longer than a ustar header holds.
    const std::string longName = "profile/" + std::string(150, 'p') + "/x.prf";
    // 8 + 150 + 6 name characters plus "rwm/" make 168, past what a ustar name and prefix hold, so
    // tar has to write it another way.
    writeFile("/tmp/ok.tgz", realArchive({{longName, "deep"}, {"format/a", "a"}}));
    // Decompressed because rwmTree reads a plain tar.
    ASSERT_EQ(runProgram::run({"gzip", "-dc", "/tmp/ok.tgz"}, runProgram::options::intoFile("/tmp/ok.tar")), 0);
    std::string why;
    EXPECT_TRUE(tarCheck::rwmTree("/tmp/ok.tar", &why)) << why;

    struct pathCase {
        const char* path;
        bool ok;
    };
    // Only rwm itself or a path under it passes. Refused are ./, empty and . or .. parts, a
    // leading slash, an empty path, and a name that merely starts with rwm.
    const pathCase paths[] = {{"rwm", true}, {"rwm/", true}, {"rwm/a/b", true}, {"rwm/.hidden", true},
                              {"rwmx/a", false}, {"./rwm/a", false}, {"rwm/./a", false},
                              {"rwm//a", false}, {"rwm/a/../../b", false}, {"/rwm/a", false},
                              {"", false}, {"other", false}};
    for (const pathCase& c : paths)
        EXPECT_EQ(tarCheck::rwmPath(c.path), c.ok) << c.path;
}

// --- screen-saver files ------------------------------------------------

TEST_F(Usb, ScreenSaverLoadCombinations)
{
    enum splashKind { none, good, bad, tooLarge };
    struct ssCase {
        const char* what;
        splashKind splash;
        bool colours;
        bool picture;
        int devMachine;
    };
    // A splash of none, good (marker right), bad (marker wrong) or tooLarge (8 blocks + 1 byte),
    // combined with the colour file, the picture and a development unit.
    const ssCase cases[] = {
        {"picture only", none, false, true, 0},
        {"all three", good, true, true, 0},
        {"bad splash", bad, true, true, 0},
        {"splash too large", tooLarge, false, true, 0},
        {"no picture", good, true, false, 0},
        {"development unit", none, true, true, 1},
    };
    for (const ssCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts over: /rwm writable without the two files, a fresh flash with no
        // erases, the error box hidden, and the stick's three files gone.
        rwmLayer.remount(true);
        unlink("/rwm/zk47.jpg");
        unlink("/rwm/guicolors.txt");
        writeFile(flash.path, std::string(ZkUtil::splashOffset + 9 * flashBlock, '\x55'));
        flash.erases = 0;
        err->off();
        QCoreApplication::processEvents();
        for (const char* f : {"custom.spl", "guicolors.txt", "zk47.jpg"})
            unlink(stick->path(f).c_str());
        // 3*4096 = 12288 bytes fit in one block, while 8*65536+1 = 524289 bytes do not fit in
        // eight blocks.
        const std::string image = c.splash == tooLarge ? splashImage(size_t(8 * flashBlock + 1), true)
                                                       : splashImage(3 * 4096, c.splash != bad);
        if (c.splash != none)
            stick->put("custom.spl", image);
        if (c.colours)
            stick->put("guicolors.txt", "general.text=#102030\n");
        if (c.picture)
            stick->put("zk47.jpg", "jpeg bytes");
        cf->devMachine = c.devMachine;
        screens.clear();
        waits.clear();

        setupUsb s;
        showMounted(s);
        choose(s, setupUsb::loadScreenSaver);
        copy(s);
        QCoreApplication::processEvents();

        const bool splashOk = c.splash == good;
        EXPECT_EQ(err->isVisible(), c.splash == bad || c.splash == tooLarge);
        if (err->isVisible()) {
            EXPECT_EQ(err->message(), "Custom Splash Load Failed");
        }
        // Only a good splash erases, exactly once. The bytes at splashOffset must then equal the
        // image.
        EXPECT_EQ(flash.erases, splashOk ? 1 : 0) << "a refused file erases nothing";
        if (splashOk) {
            std::ifstream f(flash.path, std::ios::binary);
            f.seekg(ZkUtil::splashOffset);
            std::string written(image.size(), 0);
            f.read(&written[0], std::streamsize(image.size()));
            EXPECT_EQ(written, image);
        }
        EXPECT_EQ(readFile("/rwm/guicolors.txt"), c.colours ? "general.text=#102030\n" : "");
        EXPECT_EQ(readFile("/rwm/zk47.jpg"), c.picture ? "jpeg bytes" : "");
        // After a load /rwm is read-only, except on a development unit.
        EXPECT_EQ(rwmReadOnly(), c.devMachine == 0);
        // The picture decides the outcome. With it the screen returns to 18; without it the load
        // ends in loadFailed.
        if (c.picture) {
            EXPECT_EQ(screens, (std::vector<int>{18}));
        } else {
            EXPECT_TRUE(screens.empty());
            EXPECT_EQ(s.state(), setupUsb::loadFailed);
        }
        // 2 s after each "Updated" text, then the 5 s before the overlay goes.
        std::vector<int> expected;
        // Example: "all three" waits 2000, 2000 and 5000; "picture only" waits just 5000.
        if (splashOk)
            expected.push_back(2000);
        if (c.colours)
            expected.push_back(2000);
        expected.push_back(5000);
        EXPECT_EQ(waits, expected);
        EXPECT_FALSE(stickMounted());
        s.hide();
        stick->remove();
    }
}

// --- touch -------------------------------------------------------------

TEST_F(Usb, OverlappingRowsPickTheUpperOneAndRestartingAnswersOnlyRows)
{
    setupUsb s;
    showMounted(s);
    struct pressCase {
        QPoint at;
        int op;
    };
    // Rows are 38 pixels apart and 52 high: each pair overlaps.
    const pressCase presses[] = {
        {{60, 112}, setupUsb::saveConfig}, {{60, 130}, setupUsb::saveConfig},
        {{60, 140}, setupUsb::saveMaster}, {{285, 170}, setupUsb::saveMaster},
        {{60, 200}, setupUsb::saveDiag},   {{60, 240}, setupUsb::loadConfig},
        {{60, 280}, setupUsb::loadConfig}, {{200, 320}, setupUsb::loadMaster},
        {{60, 330}, setupUsb::loadScreenSaver},
    };
    // Pairs of points on both sides of each overlap check which row wins.
    for (const pressCase& c : presses) {
        tap(s, c.at);
        EXPECT_EQ(s.selected(), c.op) << c.at.x() << "," << c.at.y();
    }
    tap(s, QPoint(286, 112));   // past the row's right edge
    EXPECT_EQ(s.selected(), setupUsb::loadScreenSaver);

    stick->put("zk47_47ABC.tgz", realArchive({{"format/a.fmt", "a"}}));
    choose(s, setupUsb::loadConfig);
    copy(s);
    // While restarting, Copy, Cancel and the panel button do nothing and the state holds. A row
    // tap still changes the selection.
    ASSERT_EQ(s.state(), setupUsb::restarting);
    for (int id : {int(setupUsb::idCopy), int(setupUsb::idCancel), int(setupUsb::idPanel)})
        pressControl(s, s.controls, id);
    EXPECT_EQ(s.state(), setupUsb::restarting);
    EXPECT_TRUE(screens.empty());
    choose(s, setupUsb::saveMaster);
    EXPECT_EQ(s.state(), setupUsb::restarting);

    // While waiting, rows and Copy do nothing.
    s.hide();
    show(s);
    // After showing again the screen is waiting. Rows and Copy are ignored, so the selection stays
    // on saveMaster.
    tap(s, QPoint(60, 260));
    EXPECT_EQ(s.selected(), setupUsb::saveMaster);
    pressControl(s, s.controls, setupUsb::idCopy);
    EXPECT_EQ(s.state(), setupUsb::waiting);
}

// --- the restart ticks, in a PID namespace of the test's own -----------

namespace {

// A PID namespace for the processes this test starts from now on, with its
// own /proc, so that killall sees only them. Ends with the object.
struct pidSpace {
    // init is process 1 of the namespace. ok is true only when its /proc mount succeeded and it
    // said so.
    pid_t init = -1;
    bool ok = false;

    pidSpace()
    {
#if defined(ZK_ASAN)
        // The leak check at exit needs a new thread, which a process whose
        // PID namespace has lost its first process can no longer start:
        // check for leaks now, before the namespace, instead.
        __lsan_do_leak_check();
#endif
        // unshare with CLONE_NEWPID puts only children forked after it into the new namespace, so
        // the fork below becomes its process 1.
        if (unshare(CLONE_NEWPID) != 0)
            return;
        int ready[2];
        if (pipe(ready) != 0)
            return;
        init = fork();
        if (init == 0) {
            // Process 1 of the namespace: its /proc over ours, then reap.
            char c = mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0;
            (void)!write(ready[1], &c, 1);
            for (;;)
                if (wait(nullptr) < 0)
                    pause();
        }
        char c = 0;
        ok = init > 0 && read(ready[0], &c, 1) == 1 && c == 1;
        close(ready[0]);
        close(ready[1]);
    }
    ~pidSpace()
    {
        // Detaches the namespace's /proc. Killing process 1 of a PID namespace also ends every
        // process in it.
        umount2("/proc", MNT_DETACH);
        if (init > 0) {
            kill(init, SIGKILL);
            waitpid(init, nullptr, 0);
        }
    }
};

// A process named zkMgr in the namespace: a copy of sleep.
struct fakeMgr {
    pid_t pid = -1;
    fakeMgr()
    {
        // A copy of sleep under the name zkMgr, so that killall by name finds it.
        fs::copy_file("/bin/sleep", "/tmp/zkMgr", fs::copy_options::skip_existing);
        chmod("/tmp/zkMgr", 0755);
        // The pipe closes when the exec has happened: only from then on is
        // the process named zkMgr for killall.
        int execd[2];
        if (pipe2(execd, O_CLOEXEC) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            execl("/tmp/zkMgr", "zkMgr", "600", (char*)nullptr);
            _exit(127);
        }
        // The parent closes its write end so EOF is possible. The read then returns 0 once the
        // child's exec (or _exit) closes the other end, and EINTR is retried.
        close(execd[1]);
        char c;
        while (pid > 0 && read(execd[0], &c, 1) < 0 && errno == EINTR) {
        }
        close(execd[0]);
    }
    ~fakeMgr()
    {
        if (pid > 0 && !ended(0)) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // True once it ended by a signal, waiting up to ms.
    bool ended(int ms)
    {
        // Polls every 10 ms until ms have passed. With ms 0 it checks once. A reaped process
        // clears pid, and a normal exit returns false.
        for (int waited = 0;; waited += 10) {
            int status = 0;
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                pid = -1;
                return WIFSIGNALED(status);
            }
            if (waited >= ms)
                return false;
            usleep(10000);
        }
    }
};

} // namespace

TEST_F(Usb, RestartEndsTheEngineEveryThreeSecondsUntilHidden)
{
    stick->put("zk47_47ABC.tgz", realArchive({{"format/a.fmt", "a"}}));
    setupUsb s;
    showMounted(s);
    choose(s, setupUsb::loadConfig);
    copy(s);
    ASSERT_EQ(s.state(), setupUsb::restarting);
    // The restart ticks come every 3000 ms.
    ASSERT_EQ(s.timerInterval(), 3000);
    // Created after the load, so killall sees only the fake zkMgr processes.
    pidSpace space;   // from here on killall sees only what this test starts
    ASSERT_TRUE(space.ok) << "no PID namespace";

    {
        fakeMgr mgr;
        tick(&s, s.timer());
        EXPECT_TRUE(mgr.ended(10000)) << "the first tick ends zkMgr";
    }
    {
        // The timer itself, on the wall clock: the next one comes about 3 s on.
        fakeMgr mgr;
        EXPECT_TRUE(waitFor([&] { return mgr.ended(0); }, 10000));
    }
    const int ticker = s.timer();
    s.hide();
    EXPECT_EQ(s.timer(), 0);
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(&s).isEmpty());
    fakeMgr mgr;
    // A timer event with the old id is sent after hide. It must not end the new zkMgr within 300
    // ms.
    QTimerEvent stale(ticker);
    QCoreApplication::sendEvent(&s, &stale);
    EXPECT_FALSE(mgr.ended(300)) << "no restart ticks once hidden";
}

// --- pictures ------------------------------------------------------------

TEST_F(Usb, Pictures)
{
    setupUsb s;
    showMounted(s);
    const QColor blue(0, 0, 255), yellow(255, 255, 0), warning(255, 80, 60);
    // The selected operation's marker alone in blue; "!" for the four
    // configuration transfers; a warning text for all but the diagnostics.
    const QRect bang(428, 115, 22, 50), message(452, 100, 324, 100);
    // One character per operation: x when the centre of its marker is blue, o otherwise.
    const auto markers = [&s, &blue](const QImage& img) {
        std::string lit;
        for (int op = 0; op < 6; ++op)
            lit += img.pixelColor(s.controls.rect(setupUsb::idOp0 + op).center()) == blue ? 'x' : 'o';
        return lit;
    };
    // In operation order: load_config is 0 and save_diag is 5.
    const char* const names[] = {"load_config", "save_config", "load_master",
                                 "save_master", "load_screensaver", "save_diag"};
    for (int op = 0; op < 6; ++op) {
        SCOPED_TRACE(names[op]);
        choose(s, op);
        const QImage img = gallery::grab(&s, QString("setup_usb_op%1_%2").arg(op).arg(names[op]));
        std::string want(6, 'o');
        want[size_t(op)] = 'x';
        EXPECT_EQ(markers(img), want);
        // The "!" shows for ops 0 to 3, and the warning text for every op except saveDiag.
        EXPECT_EQ(pixelCount::pixelsOf(img, bang, warning) > 50, op <= setupUsb::saveMaster);
        EXPECT_EQ(pixelCount::pixelsOf(img, message, warning) > 50, op != setupUsb::saveDiag);
        EXPECT_EQ(pixelCount::pixelsOf(img, QRect(200, 100, 400, 200), yellow), 0) << "no panel";
    }
    // The state panel: yellow, its text whole in the middle of it.
    const QRect panelClear(205, 190, 390, 25), panelText(250, 135, 300, 50);
    // Checks that the panel is mostly yellow and that the ink width of its text is within 4 px of
    // the text's width at size 20.
    const auto panelSays = [&](const QImage& img, const char* text) {
        EXPECT_TRUE(pixelCount::mostly(img, panelClear, yellow)) << text;
        EXPECT_NEAR(pixelCount::inkWidth(img, panelText, Qt::black), pixelCount::textWidth(text, 20), 4) << text;
    };
    s.hide();
    show(s);
    panelSays(gallery::grab(&s, "setup_usb_state0_insert_stick"), "Please insert memory stick");
    stick->putDir("zk47_47ABC.tgz");
    tick(&s, s.timer());
    choose(s, setupUsb::saveConfig);
    copy(s);
    panelSays(gallery::grab(&s, "setup_usb_state2_save_failed"), "Save Failed");
    s.hide();
    show(s);
    tick(&s, s.timer());
    choose(s, setupUsb::loadConfig);
    copy(s);   // no archive for this serial
    panelSays(gallery::grab(&s, "setup_usb_state3_load_failed"), "Load Failed");
    s.hide();
    show(s);
    stick->remove();
    fs::remove_all(stick->path("zk47_47ABC.tgz"));
    stick->put("zk47_47ABC.tgz", realArchive({{"format/a.fmt", "a"}}));
    stick->insert();
    tick(&s, s.timer());
    copy(s);
    ASSERT_EQ(s.state(), setupUsb::restarting);
    const QImage restarting = gallery::grab(&s, "setup_usb_state4_restarting");
    EXPECT_TRUE(pixelCount::mostly(restarting, panelClear, yellow));
    EXPECT_NEAR(pixelCount::inkWidth(restarting, panelText, Qt::black), pixelCount::textWidth("Restarting..", 20), 4);
    s.hide();

    // Without a product name the unit's label (right of the arrows) is empty.
    const QRect unitLabel(640, 212, 150, 28);
    memset(cf->productName, 0, sizeof cf->productName);
    show(s);
    stick->insert();
    tick(&s, s.timer());
    choose(s, setupUsb::loadConfig);
    const QImage unnamed = gallery::grab(&s, "setup_usb_empty_product_name");
    // The earlier picture, with the product name set, has warning ink in the label, while the
    // unnamed one has none.
    EXPECT_GT(pixelCount::pixelsOf(restarting, unitLabel, warning), 30) << "the product name";
    EXPECT_EQ(pixelCount::pixelsOf(unnamed, unitLabel, warning), 0);
    EXPECT_EQ(markers(unnamed), "xooooo");
}
