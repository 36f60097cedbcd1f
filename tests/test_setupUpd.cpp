// The System Update screen over a real FTP server (pyftpdlib on
// 127.0.0.1:21 in the test's network namespace) and a stand-in stick:
// listing, sort, modes, details, gestures, the prompt, whole update runs
// with the stand-in installer, the signature check, clean-up and the
// screen saver on every path, and the password kept out of sight.
#include "ftpServer.h"
#include "gallery.h"
#include "pixelCount.h"
#include "screenFixture.h"
#include "scratchDir.h"
#include "updateKit.h"
#include "usbStick.h"

#include "core/siteSettings.h"
#include "core/windowServer.h"
#include "update/setupUpd.h"
#include "update/updProgress.h"
#include "widgets/errorBox.h"
#include "widgets/zkCombo.h"
#include "widgets/zkList.h"

#include <QTimer>
#include <dirent.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

const std::string password = "Wq7z";
// The main release package on the server; its five digits 10503 show in the list as the row
// "1.05.03 ".
const std::string releaseFile = "ciZK47v10503_rel.upd";

// Every value passed to updProgress::enableNav, in order. The tests expect 0 then 1 around a
// listing attempt, and 1 as the last call after details, the prompt or Ok.
std::vector<int> navCalls;
void recordNav(int on) { navCalls.push_back(on); }
// Every duration setupUpd asked to sleep. fastSleep records it and returns at once, so runs take
// no wall time and a test can still check that a 5000 ms pause was asked for.
std::vector<int> updSleeps;
void fastSleep(int ms) { updSleeps.push_back(ms); }

// Builds package details as REL and DATE lines, each ending in \n. For example,
// detailsText("10401", "1 Jan 2014") gives "REL:10401\nDATE:1 Jan 2014\n".
std::string detailsText(const char* rel, const char* date = "12 May 2015")
{
    return std::string("REL:") + rel + "\nDATE:" + date + "\n";
}

// True when some line of /proc/self/mounts has dir between spaces, as its mount-point field would
// be. The spaces keep "/tmp/img" from matching a longer path such as "/tmp/imgx".
bool mounted(const std::string& dir)
{
    std::ifstream m("/proc/self/mounts");
    std::string line;
    while (std::getline(m, line))
        if (line.find(" " + dir + " ") != std::string::npos)
            return true;
    return false;
}

// The FTP root is the folder served. Keys holds the signing key and the exported trusted keyring.
// The server starts only when a test calls serve(), after it has placed its files.
struct Upd : screenFixture {
    scratchDir served;
    scratchDir keys;
    std::unique_ptr<updateKit::signer> key;
    std::unique_ptr<ftpServer> server;
    std::unique_ptr<usbStick> stick;

    void SetUp() override
    {
        screenFixture::SetUp();
        // The base fixture can skip or fail the test; nothing below may run then.
        if (IsSkipped() || HasFatalFailure())
            return;
        siteSettings::set(siteKey::updateMainHost, "127.0.0.1");
        siteSettings::set(siteKey::updateMainPassword, password);
        // Source 2 points here, so choosing it always fails to list.
        siteSettings::set(siteKey::updateSecondaryHost, "127.0.0.2");   // nothing listens there
        siteSettings::set(siteKey::updateSecondaryPassword, password);
        // setupUpd checks signatures against this keyring, and the keyring is exported from key
        // below. So only packages that key signs pass the check.
        siteSettings::set(siteKey::updateKeyring, keys.at("trusted.gpg"));
        stick = std::make_unique<usbStick>();
        key = std::make_unique<updateKit::signer>(keys.at("home"));
        ASSERT_TRUE(key->ok());
        ASSERT_TRUE(key->exportKeyring(keys.at("trusted.gpg")));
        // Swaps in recording hooks for navigation and sleep and the fixture's fake clock, so tap
        // gaps are driven by advance().
        updProgress::enableNav = recordNav;
        setupUpd::sleepMs = fastSleep;
        setupUpd::nowMs = fakeClock;
        navCalls.clear();
        updSleeps.clear();
        err = new errorBox;
        strcpy(cf->version, "ZK47100.00");   // installed 1.00.00: no prompt for the packages here
        cf->modelCode = 0;
        cf->boards[2].hwRevision = 0;
        cf->ssMode = 1;
        cf->ssTime = 77;
        // expectCleanedUp checks that the interval is back at 77000 after every run.
        windowServer::instance()->setScreenSaverInterval(77000);
        updateKit::installer({"STS:Installing", "PCN 37", "BOOTFILE"}, 0);
    }
    void TearDown() override
    {
        delete err;
        err = nullptr;
        stick.reset();
        server.reset();
        screenFixture::TearDown();
    }

    void serve(bool dotSlash = false)
    {
        // The server serves served.path() with the fixture password. The assertion fails the test
        // at once if the server did not come up.
        server = std::make_unique<ftpServer>(served.path(), password, dotSlash);
        ASSERT_TRUE(server->ready());
    }

    // A signed package on the server.
    void offer(const std::string& name, const std::string& details, size_t payload = 40000)
    {
        // Writes the package. Then it puts a detached signature made with the fixture key beside
        // it, under the name updNames::signatureName gives.
        updateKit::package(served.path(), name, details, payload);
        ASSERT_TRUE(key->sign(served.at(name), served.at(updNames::signatureName(name))));
    }

    void choose(setupUpd& s, int source)
    {
        // Opens the source drop-down and taps the middle of row `source`. The rows sit below the
        // box, one box height each, shifted up by the rows scrolled past (top). Example: bottom
        // 99, height 40, top 0, source 1 gives y = 99+1+40+20 = 160.
        tap(s, s.controls.center(setupUpd::idSource));
        ASSERT_TRUE(s.sourceCombo().open);
        const QRect box = s.sourceCombo().box;
        tap(s, QPoint(box.center().x(), box.bottom() + 1 + box.height() * source + box.height() / 2 -
                                            int(s.sourceCombo().top) * box.height()));
        ASSERT_EQ(s.source, source);
    }

    std::vector<std::string> rows(setupUpd& s)
    {
        // The c1 text of each list row, in shown order.
        std::vector<std::string> r;
        for (const auto& it : s.fileList().items)
            r.push_back(it.c1.toStdString());
        return r;
    }

    texts verbs()
    {
        // Keeps only link messages that start with PSSWEN or equal REBOOT, in the order they were
        // sent.
        texts v;
        for (const auto& t : link())
            if (t.rfind("PSSWEN", 0) == 0 || t == "REBOOT")
                v.push_back(t);
        return v;
    }

    void start(setupUpd& s) { tap(s, s.controls.center(setupUpd::idStart)); }

    // After any run: the RAM disk is gone and the saver is back.
    void expectCleanedUp()
    {
        // The RAM disk must be unmounted, and its mount point must be gone as well.
        EXPECT_FALSE(mounted("/tmp/img"));
        struct stat st;
        EXPECT_NE(stat("/tmp/img", &st), 0) << "/tmp/img removed";
        EXPECT_EQ(windowServer::instance()->screenSaverInterval(), 77000);
    }
};

TEST_F(Upd, ServerListSortsNewestFirstAndModesWidenIt)
{
    // Mode 0 lists only the two _rel packages, newest first. Mode 1 adds the beta. Mode 2 also
    // lists readme.upd in angle brackets at the top. notes.txt and ciZK47v1.upd appear in none of
    // the modes.
    for (const char* n : {"ciZK47v10401_rel.upd", "ciZK47v10503_rel.upd", "ciZK47v10503_beta.upd", "notes.txt",
                          "readme.upd", "ciZK47v1.upd"})
        writeFile(served.at(n), "x");
    serve();
    setupUpd s;
    show(s);
    choose(s, 1);
    EXPECT_EQ(rows(s), (std::vector<std::string>{"1.05.03 ", "1.04.01 "}));
    EXPECT_EQ(s.selectedText, "1.05.03 ");
    // Every row points at its own name in the raw listing.
    for (const auto& it : s.fileList().items) {
        // Row values index fileNames. For "ciZK47v10503_rel.upd", substr(7, 5) is "10503", and the
        // row "1.05.03 " gives "1" + "05" + "03".
        const std::string& name = s.fileNames.at(size_t(it.value));
        EXPECT_EQ(name.substr(7, 5), it.c1.toStdString().substr(0, 1) + it.c1.toStdString().substr(2, 2) +
                                         it.c1.toStdString().substr(5, 2));
    }
    gallery::grab(&s, "setupUpd_list");
    // Four top-right taps 300 ms apart switch to mode 1.
    for (int i = 0; i < 4; ++i) {
        advance(300);
        tap(s, QPoint(750, 50));
    }
    EXPECT_EQ(s.showMode, 1);
    EXPECT_EQ(rows(s), (std::vector<std::string>{"1.05.03 beta", "1.05.03 ", "1.04.01 "}));
    gallery::grab(&s, "setupUpd_mode1");
    // Top-left, top-right, top-left: development packages too.
    for (QPoint p : {QPoint(50, 50), QPoint(750, 50), QPoint(50, 50)}) {
        advance(300);
        tap(s, p);
    }
    EXPECT_EQ(s.showMode, 2);
    EXPECT_EQ(rows(s).size(), 4u);
    EXPECT_EQ(rows(s)[0], "<readme.upd>");
    gallery::grab(&s, "setupUpd_mode2");
    // A new show starts over.
    s.hide();
    show(s);
    EXPECT_EQ(s.showMode, 0);
    EXPECT_EQ(s.source, 0);
    EXPECT_TRUE(s.fileList().items.empty());
    gallery::grab(&s, "setupUpd_noSource");
}

TEST_F(Upd, DotSlashListingNamesLoseTheirPrefixForDetailsAndDownload)
{
    // The listing gets a plain text file beside the package, and it is served with the dotSlash
    // option set.
    offer(releaseFile, detailsText("10503"));
    writeFile(served.at("notes.txt"), "x");
    serve(true);
    setupUpd s;
    show(s);
    choose(s, 1);
    ASSERT_EQ(rows(s), (std::vector<std::string>{"1.05.03 "}));
    // The stored name must equal the bare file name. The details read and the download both use
    // it.
    const std::string name = s.fileNames.at(size_t(s.fileList().getValue(0)));
    EXPECT_EQ(name, releaseFile);
    tap(s, s.controls.center(setupUpd::idDetails));
    // Reading details replaces selectedText with "V", the version and the date.
    EXPECT_EQ(s.selectedText, "V1.05.03 12 May 2015");
    start(s);
    // The download is installed from the RAM disk as zk47.upd, whatever the package's own name.
    EXPECT_EQ(updateKit::installerRan(), "/tmp/img/zk47.upd");
    EXPECT_EQ(verbs(), (texts{"PSSWEN 0", "REBOOT"}));
}

TEST_F(Upd, GesturesNeedQuickTaps)
{
    serve();
    setupUpd s;
    show(s);
    // The first gap counts from show. The 1001 ms gap makes the third tap the first of a new
    // count, so taps three to five reach only three.
    for (int gap : {1000, 1000, 1001, 1000, 1000}) {
        advance(gap);
        tap(s, QPoint(750, 50));
    }
    EXPECT_EQ(s.showMode, 0) << "the 1001 ms gap started the count again";
    // A fourth tap within 1000 ms completes the gesture.
    advance(1000);
    tap(s, QPoint(750, 50));
    EXPECT_EQ(s.showMode, 1);
}

TEST_F(Upd, DetailsReadFromTheServerAndTheKnobMovesTheSelection)
{
    // CRLF line endings must still parse to version 1.05.03.
    offer(releaseFile, "REL:10503\r\nDATE:12 May 2015\r\n");
    offer("ciZK47v10401_rel.upd", detailsText("10401", "1 Jan 2014"));
    // This file is unsigned and under 32768 bytes. It sorts first as 1.06.00, but its details read
    // as "Unknown".
    writeFile(served.at("ciZK47v10600_rel.upd"), "short");   // under 32768 bytes
    serve();
    setupUpd s;
    show(s);
    choose(s, 1);
    ASSERT_EQ(rows(s).size(), 3u);
    // One knob step down from 1.06.00 selects 1.05.03.
    turn(s, 1);
    EXPECT_EQ(s.selectedText, "1.05.03 ");
    tap(s, s.controls.center(setupUpd::idDetails));
    EXPECT_EQ(s.selectedText, "V1.05.03 12 May 2015");
    EXPECT_EQ(s.newVersion, "1.05.03");
    gallery::grab(&s, "setupUpd_details");
    turn(s, -1);
    tap(s, s.controls.center(setupUpd::idDetails));
    EXPECT_EQ(s.selectedText, "Unknown") << "a short package gives no details";
    EXPECT_EQ(navCalls.back(), 1);
}

TEST_F(Upd, UnreachableServerShowsTheError)
{
    // No serve() here. Source 2 is the secondary host, where nothing listens.
    setupUpd s;
    show(s);
    choose(s, 2);
    EXPECT_TRUE(s.fileList().items.empty());
    EXPECT_EQ(err->message().toStdString(), "failed to get file list");
    EXPECT_EQ(navCalls, (std::vector<int>{0, 1}));
}

TEST_F(Upd, ReleaseRunInstallsAndRestarts)
{
    offer(releaseFile, detailsText("10503"));
    serve();
    setupUpd s;
    show(s);
    choose(s, 1);
    std::atomic<bool> stop{false};
    std::atomic<bool> leaked{false};
    // Every command line on the machine, while the run goes on.
    std::thread watch([&] {
        while (!stop) {
            if (DIR* d = opendir("/proc")) {
                while (dirent* e = readdir(d)) {
                    // Plain reads: a process that ends meanwhile fails the
                    // read (ESRCH), which a stream would throw on.
                    std::string t;
                    const int fd = open((std::string("/proc/") + e->d_name + "/cmdline").c_str(),
                                        O_RDONLY | O_CLOEXEC);
                    if (fd >= 0) {
                        char buf[4096];
                        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
                            t.append(buf, size_t(n));
                        close(fd);
                    }
                    if (t.find(password) != std::string::npos)
                        leaked = true;
                }
                closedir(d);
            }
        }
    });
    // Both streams are captured, so the password must stay out of printed output as well.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    start(s);
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    // The scan stops only after start returns, so it covered the whole run.
    stop = true;
    watch.join();
    EXPECT_FALSE(leaked) << "the password showed on a command line";
    EXPECT_EQ(out.find(password), std::string::npos) << out;
    EXPECT_EQ(updateKit::installerRan(), "/tmp/img/zk47.upd");
    ASSERT_TRUE(s.progress);
    EXPECT_EQ(s.progress->title.toStdString(), "Update Completed");
    EXPECT_EQ(s.progress->finished, 0) << "no Ok: the unit restarts";
    EXPECT_EQ(s.progress->percent, -1);
    EXPECT_EQ(verbs(), (texts{"PSSWEN 0", "REBOOT"}));
    // Among the recorded sleeps is a 5000 ms pause. The next test measures where it falls.
    EXPECT_NE(std::find(updSleeps.begin(), updSleeps.end(), 5000), updSleeps.end());
    gallery::grab(s.progress, "updProgress_completed");
    expectCleanedUp();
    EXPECT_EQ(s.busy, 0);
}

TEST_F(Upd, RebootComesFiveSecondsAfterTheInstallerEnds)
{
    offer(releaseFile, detailsText("10503"));
    serve();
    // Real sleeping here, so the gap before REBOOT can be measured on the wall clock.
    setupUpd::sleepMs = [](int ms) { QThread::msleep(ulong(ms)); };
    setupUpd s;
    show(s);
    choose(s, 1);
    start(s);
    // Waits up to 20 s for REBOOT on the tcp link. PSSWEN 0 comes before it, so a 1 s wait for it
    // is enough.
    const auto reboot = standin->waitMessage("REBOOT", 20000, "tcp");
    ASSERT_TRUE(reboot);
    const auto psswen = standin->waitMessage("PSSWEN 0", 1000, "tcp");
    ASSERT_TRUE(psswen);
    // The log's times count from the stand-in's start; the installer's is the wall clock.
    EXPECT_GE(standin->startedMs() + reboot->ms - updateKit::installerEndMs(), 5000);
    EXPECT_LE(standin->startedMs() + psswen->ms, updateKit::installerEndMs());
}

TEST_F(Upd, InstallerEndingsDecideTheOutcome)
{
    // Each case holds the installer's lines and exit code, the expected title and step, finished
    // (1 when Ok is offered), and the last verbs sent. Exit 4 means nothing to do. Exit 1 and -1
    // mean the script failed. An ERR line with exit 0 still completes and reboots, and the error
    // is kept as the step.
    struct { std::vector<std::string> lines; int code; const char* title; const char* step; int finished;
             texts verbs; } cases[] = {
        {{"STS:Checking"}, 4, "System does not require update", "", 1, {"PSSWEN 0", "PSSWEN 1"}},
        {{"STS:Checking"}, 1, "Checking", "ERROR: update script failed", 1, {"PSSWEN 0", "PSSWEN 1"}},
        {{"STS:Checking"}, -1, "Checking", "ERROR: update script failed", 1, {"PSSWEN 0", "PSSWEN 1"}},
        {{"ERR:flash failed", "STS:Going on"}, 0, "Update Completed", "ERROR: flash failed", 0,
         {"PSSWEN 0", "REBOOT"}},
    };
    offer(releaseFile, detailsText("10503"));
    serve();
    setupUpd s;
    show(s);
    choose(s, 1);
    int n = 0;
    for (const auto& c : cases) {
        // Each case runs again on the same screen and list, with a new installer ending.
        updateKit::installer(c.lines, c.code);
        start(s);
        ASSERT_TRUE(s.progress) << n;
        EXPECT_EQ(s.progress->title.toStdString(), c.title) << n;
        EXPECT_EQ(s.progress->step.toStdString(), c.step) << n;
        EXPECT_EQ(s.progress->finished, c.finished) << n;
        EXPECT_FALSE(updateKit::installerRan().empty()) << n;
        texts v = verbs();
        // The link log keeps every earlier case's verbs, so only the last c.verbs.size() are
        // compared. min guards against a log shorter than that.
        EXPECT_EQ(texts(v.end() - std::min<long>(long(v.size()), long(c.verbs.size())), v.end()), c.verbs) << n;
        expectCleanedUp();
        if (n == 0)
            gallery::grab(s.progress, "updProgress_nothingToDo");
        if (n == 1)
            gallery::grab(s.progress, "updProgress_failure");
        delete s.progress;
        ++n;
    }
}

TEST_F(Upd, ErrLineWaitsForTheEndBeforeOk)
{
    // The error line comes first, and the installer keeps printing before it exits with code 1.
    updateKit::installer({"ERR:bad", "PCN 50", "INF:still going"}, 1);
    offer(releaseFile, detailsText("10503"));
    serve();
    setupUpd s;
    show(s);
    choose(s, 1);
    // The panel as the run shows it while the installer is followed.
    bool sawError = false, okEarly = false;
    QTimer look;
    // Fires while start is still running. It notes whether the error step ever showed, and whether
    // Ok was offered at that moment, during the install.
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (s.progress && s.installing && s.progress->step == "ERROR: bad") {
            sawError = true;
            okEarly |= s.progress->finished != 0;
        }
    });
    look.start(0);
    start(s);
    look.stop();
    EXPECT_TRUE(sawError);
    EXPECT_FALSE(okEarly) << "Ok is offered only once the run has ended";
    ASSERT_TRUE(s.progress);
    EXPECT_EQ(s.progress->finished, 1);
    // Ok closes the panel and gives the bar back.
    QPointer<updProgress> panel = s.progress;
    navCalls.clear();
    // (20, 280) is beside Ok. The panel must stay.
    pointerEvents::tap(panel, QPoint(20, 280));
    EXPECT_TRUE(panel) << "beside Ok nothing happens";
    pointerEvents::tap(panel, panel->okButton.rect.center());
    // Ok deletes the panel, which nulls the QPointer.
    EXPECT_TRUE(waitFor([&] { return panel.isNull(); }));
    EXPECT_FALSE(s.progress);
    EXPECT_EQ(navCalls, (std::vector<int>{1}));
}

TEST_F(Upd, UnsignedTamperedAndForeignPackagesAreRefused)
{
    // Three ways to spoil the package: the signature file is removed; one bit is flipped ten bytes
    // from the end after signing; or it is re-signed with a key that is not in the trusted
    // keyring.
    struct { const char* name; std::function<void(Upd&, const std::string&)> spoil; } cases[] = {
        {"ciZK47v10503_rel.upd", [](Upd& t, const std::string& n) { unlink(t.served.at(updNames::signatureName(n)).c_str()); }},
        {"ciZK47v10503_rel.upd", [](Upd& t, const std::string& n) {
             std::string d = readFile(t.served.at(n));
             d[d.size() - 10] ^= 1;
             writeFile(t.served.at(n), d);
         }},
        {"ciZK47v10503_rel.upd", [](Upd& t, const std::string& n) {
             updateKit::signer other(t.keys.at("other"));
             ASSERT_TRUE(other.sign(t.served.at(n), t.served.at(updNames::signatureName(n))));
         }},
    };
    serve();
    setupUpd s;
    show(s);
    int n = 0;
    for (const auto& c : cases) {
        // offer writes a correctly signed package first. The spoil step then breaks it.
        offer(c.name, detailsText("10503"));
        c.spoil(*this, c.name);
        updateKit::installer({"STS:x"}, 0);
        // Switching to no source and back to the main server reads the list again for the changed
        // files.
        choose(s, 0);
        choose(s, 1);
        start(s);
        ASSERT_TRUE(s.progress) << n;
        // The refusal comes before the installer. The step names the package error, Ok is offered,
        // and no verb is sent.
        EXPECT_NE(s.progress->step.indexOf("ERROR: package"), -1) << s.progress->step.toStdString();
        EXPECT_EQ(s.progress->finished, 1);
        EXPECT_TRUE(updateKit::installerRan().empty()) << "the installer never runs, case " << n;
        EXPECT_TRUE(verbs().empty()) << n;
        expectCleanedUp();
        delete s.progress;
        ++n;
    }
}

TEST_F(Upd, DetailsChangedAfterStartAreRefused)
{
    offer(releaseFile, detailsText("10503"));
    serve();
    setupUpd s;
    show(s);
    choose(s, 1);
    // The start's part: name and details taken once.
    s.runName = releaseFile;
    s.getUpdateDetails();
    s.runDetails = s.shownDetails;
    ASSERT_EQ(s.runDetails.version, "1.05.03");
    // Then another signed package takes its place on the server.
    offer(releaseFile, detailsText("10504"));
    ASSERT_EQ(s.updatePrepare(), 0);
    ASSERT_EQ(s.getFile(), 0);
    // The downloaded details (1.05.04) differ from runDetails (1.05.03). verifyPackage refuses
    // even though the signature is good.
    EXPECT_EQ(s.verifyPackage(), -1);
    ASSERT_TRUE(s.progress);
    EXPECT_EQ(s.progress->step.toStdString(), "ERROR: package details differ from those checked");
    EXPECT_TRUE(updateKit::installerRan().empty());
    EXPECT_TRUE(verbs().empty());
    expectCleanedUp();
}

TEST_F(Upd, DowngradePromptAsksAndCancelStops)
{
    offer("ciZK47v10401_rel.upd", detailsText("10401"));
    serve();
    // Installed 1.05.03 against an offered 1.04.01, which brings up the prompt.
    strcpy(cf->version, "ZK47105.03");
    setupUpd s;
    show(s);
    choose(s, 1);
    // start waits on the prompt. This zero-delay timer runs while it waits and answers the prompt.
    QTimer::singleShot(0, [&] {
        gallery::grab(&s, "setupUpd_prompt");
        EXPECT_EQ(s.confirmState, 1);
        turn(s, 1);
        EXPECT_EQ(s.fileList().current, 0u) << "the knob does nothing while the prompt asks";
        tap(s, s.controls.center(setupUpd::idCancel));
    });
    start(s);
    // Cancel leaves confirmState 3, no panel and no installer run.
    EXPECT_EQ(s.confirmState, 3);
    EXPECT_FALSE(s.progress);
    EXPECT_TRUE(updateKit::installerRan().empty());
    EXPECT_EQ(navCalls.back(), 1);

    // The second try is answered with Continue, and the run goes through.
    QTimer::singleShot(0, [&] { tap(s, s.controls.center(setupUpd::idContinue)); });
    start(s);
    EXPECT_EQ(updateKit::installerRan(), "/tmp/img/zk47.upd");
    EXPECT_EQ(verbs(), (texts{"PSSWEN 0", "REBOOT"}));
}

TEST_F(Upd, OddNameReachesWgetAsOneArgument)
{
    // Spaces, quotes and $(...). If the name passed through a shell, touch would create pwned.
    const std::string odd = "ciZK47v10503 rel '\"$(touch pwned).upd";
    offer(odd, detailsText("10503"));
    serve();
    setupUpd s;
    show(s);
    choose(s, 1);
    // The four-tap gesture widens the list so this name is listed.
    for (int i = 0; i < 4; ++i) {
        advance(100);
        tap(s, QPoint(750, 50));
    }
    ASSERT_EQ(rows(s).size(), 1u);
    start(s);
    EXPECT_EQ(updateKit::installerRan(), "/tmp/img/zk47.upd");
    EXPECT_EQ(verbs(), (texts{"PSSWEN 0", "REBOOT"}));
    struct stat st;
    // pwned must not exist, neither in the working folder nor on the RAM disk.
    EXPECT_NE(stat("pwned", &st), 0);
    EXPECT_NE(stat("/tmp/img/pwned", &st), 0);
}

TEST_F(Upd, StickWaitListAndRun)
{
    // Two packages go on the stick and only the first is signed. The folder with a package name
    // must not be listed.
    updateKit::package(stick->path(""), releaseFile, detailsText("10503"));
    ASSERT_TRUE(key->sign(stick->path(releaseFile), stick->path(updNames::signatureName(releaseFile))));
    updateKit::package(stick->path(""), "ciZK47v10401_rel.upd", detailsText("10401"));
    stick->putDir("ciZK47v10600_rel.upd");
    setupUpd s;
    show(s);
    choose(s, 3);
    // usbState 1: waiting for a stick.
    EXPECT_EQ(s.usbState, 1);
    gallery::grab(&s, "setupUpd_stick");
    tap(s, s.controls.center(setupUpd::idStart));
    EXPECT_EQ(s.usbState, 1) << "touches beside Cancel do nothing";
    // One detection tick run by hand finds nothing.
    s.stickTick();
    EXPECT_EQ(s.usbState, 1) << "no stick yet";
    stick->insert(true);   // only the whole-disk path mounts
    // The screen's own timer, not the test, mounts the stick, which moves the state to 2 within 5
    // s.
    ASSERT_TRUE(waitFor([&] { return s.usbState == 2; }, 5000)) << "the timer mounts the stick";
    EXPECT_EQ(rows(s), (std::vector<std::string>{"1.05.03 ", "1.04.01 "}));
    tap(s, s.controls.center(setupUpd::idDetails));
    EXPECT_EQ(s.selectedText, "V1.05.03 12 May 2015");
    start(s);
    EXPECT_EQ(updateKit::installerRan(), "/tmp/img/zk47.upd");
    EXPECT_EQ(verbs(), (texts{"PSSWEN 0", "REBOOT"}));
    expectCleanedUp();
    s.hide();
    EXPECT_FALSE(mounted("/tmp/mnt")) << "hiding unmounts the stick";
}

TEST_F(Upd, StickCancelReturnsToNoSource)
{
    setupUpd s;
    show(s);
    choose(s, 3);
    tap(s, s.controls.center(setupUpd::idUsbCancel));
    EXPECT_EQ(s.usbState, 0);
    EXPECT_EQ(s.source, 0);
    EXPECT_EQ(s.sourceCombo().current, 0u);
    // Navigation is off while waiting, and on again after Cancel.
    EXPECT_EQ(navCalls, (std::vector<int>{0, 1}));
}

TEST_F(Upd, ProgressPanelPictures)
{
    setupUpd s;
    updProgress panel(&s);
    gallery::grab(&panel, "updProgress_new");
    pointerEvents::tap(&panel, panel.okButton.rect.center());
    EXPECT_TRUE(panel.isVisible()) << "no Ok before the end";
    panel.title = "Downloading ciZK47v10503_rel.upd";
    for (int p : {0, 50, 100}) {
        panel.percent = p;
        // Example: at p = 50, 50*64/100 = 32, so the text is "32 MB of 64 MB".
        panel.setDetail(QString("%1 MB of 64 MB").arg(p * 64 / 100), Qt::black);
        const QImage img = gallery::grab(&panel, QString("updProgress_bar%1").arg(p));
        // Green appears in the bar strip (x 52 to 547) exactly when p > 0.
        EXPECT_EQ(pixelCount::pixelsOf(img, QRect(52, 105, 496, 10), Qt::green, 10) > 0, p > 0) << p;
        if (p == 50) {
            // At 50% there is green in the left half and none from x 305 on.
            EXPECT_GT(pixelCount::pixelsOf(img, QRect(60, 105, 230, 10), Qt::green, 10), 0);
            EXPECT_EQ(pixelCount::pixelsOf(img, QRect(305, 105, 230, 10), Qt::green, 10), 0);
        }
    }
}

} // namespace
