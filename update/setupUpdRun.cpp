// System Update screen: the start sequence and the update run (prepare,
// transfer, verify, install), shown on the progress panel.
#include "update/setupUpd.h"
#include "widgets/paintKit.h"

#include "core/siteSettings.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkNet.h"
#include "core/platform/runProgram.h"
#include "update/progressReader.h"
#include "setup/fixedColors.h"
#include "setup/tellError.h"
#include "update/updProgress.h"
#include "update/updProtocol.h"
#include "widgets/errorBox.h"
#include "widgets/zkList.h"

#include <QCoreApplication>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>

namespace {

// Nothing is sent when there is no net object.
void sendVerb(const char* verb)
{
    if (net)
        net->send(verb);
}

// Lets Qt deliver pending events during the blocking run, so repaints and prompt touches still
// happen.
void pump()
{
    QCoreApplication::processEvents();
}

// A folder only this program can read, removed with everything in it.
class privateDir {
public:
    // mkdtemp replaces the XXXXXX and creates the folder with mode 0700; on failure dir stays
    // empty and ok() is false.
    privateDir()
    {
        char tmpl[] = "/tmp/zk47upd.XXXXXX";
        if (mkdtemp(tmpl))
            dir = tmpl;
    }
    // Removes the entries directly inside the folder, then the folder itself. unlinkat without
    // AT_REMOVEDIR does not remove subfolders, and rmdir then fails on a folder that still holds
    // them.
    ~privateDir()
    {
        if (dir.empty())
            return;
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d))
                if (strcmp(e->d_name, ".") && strcmp(e->d_name, ".."))
                    unlinkat(dirfd(d), e->d_name, 0);
            closedir(d);
        }
        rmdir(dir.c_str());
    }
    privateDir(const privateDir&) = delete;
    privateDir& operator=(const privateDir&) = delete;
    bool ok() const { return !dir.empty(); }
    std::string at(const char* name) const { return dir + "/" + name; }
    const std::string& path() const { return dir; }

private:
    std::string dir;
};

// Writes a file readable by its owner only.
bool writePrivate(const std::string& path, const std::string& text)
{
    // O_EXCL and O_NOFOLLOW make the open fail when anything, a link included, already has the
    // name; the mode is 0600. A short write returns false and leaves the file for privateDir to
    // remove.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    return ok;
}

// A line of a tool's output as it may be logged: the password masked.
std::string masked(std::string line, const std::string& secret)
{
    // An empty secret must be skipped, since find("") matches at 0 forever. Each match becomes as
    // many '*' as it has characters; the secret "ab" turns "u ab ab" into "u ** **".
    if (secret.empty())
        return line;
    for (size_t at; (at = line.find(secret)) != std::string::npos;)
        line.replace(at, secret.size(), std::string(secret.size(), '*'));
    return line;
}

// Ends tar processes this program started and left behind (a details read
// cut short); another program's tar is never touched.
void endOwnTars()
{
    // Scans the numeric entries of /proc; names such as "self" give atoi 0 and are skipped. In
    // each stat line the command name lies between the first '(' and the last ')', and the parent
    // pid starts four characters after that ')'. In "42 (tar) S 1000 ..." the ')' is at 7, and the
    // parent read at 11 is 1000.
    DIR* d = opendir("/proc");
    if (!d)
        return;
    const pid_t me = getpid();
    while (dirent* e = readdir(d)) {
        const pid_t pid = pid_t(atoi(e->d_name));
        if (pid <= 0)
            continue;
        // A process can end between the listing and the read, which then
        // fails (ESRCH): plain reads, so that such a race only skips it.
        std::string text;
        const int fd = open(("/proc/" + std::string(e->d_name) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            char buf[512];
            const ssize_t n = read(fd, buf, sizeof buf);
            close(fd);
            if (n > 0)
                text.assign(buf, size_t(n));
        }
        const size_t open = text.find('('), close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 >= text.size())
            continue;
        const std::string comm = text.substr(open + 1, close - open - 1);
        const pid_t parent = pid_t(atoi(text.c_str() + close + 4));
        // Such a tar is this program's child, so waitpid after SIGKILL reaps it.
        if (comm == "tar" && parent == me) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    closedir(d);
}

// True when the keyring is a plain file of root's that nobody else may write.
bool trustedKeyring(const std::string& path)
{
    // lstat makes a symbolic link fail the S_ISREG test; the file must be owned by uid 0 and have
    // no group or other write bit.
    struct stat s;
    return lstat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode) && s.st_uid == 0 &&
           (s.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

// repaint paints at once instead of queueing, because the run keeps the event loop busy.
void setupUpd::repaintPanel()
{
    if (progress)
        progress->repaint();
}

void setupUpd::startSequence()
{
    // The name is taken once: the package checked is the one installed.
    runName = selectedName();
    // runDetails keeps the details read here, and verifyPackage compares the package that arrives
    // with them. A model refusal stops before anything runs. The steps below then run in order,
    // each returning 0 to go on; a failing step clears up before it returns.
    getUpdateDetails();
    runDetails = shownDetails;
    const int v = updNames::versionNumber(newVersion);
    const std::string versionText = cf ? fieldText(cf->version) : std::string();
    const int ov = updNames::installedVersion(versionText);
    printf("V %d\n", v);
    printf("OV %d\n", ov);
    printf("%s\n", versionText.c_str());
    const int modelCode = cf ? cf->modelCode : 0;
    const int k615 = cf ? cf->boards[2].hwRevision : 0;
    if (const char* refusal = updNames::modelRefusal(v, modelCode, k615)) {
        tellError(trText(refusal));
        return;
    }
    // Only in showMode 0 does a version number lower than the installed one open the prompt. The
    // loop then waits in 200 ms steps, pumping events, until a touch or a hide sets confirmState
    // to 2 or 3.
    if (showMode == 0 && v < ov) {
        confirmState = 1;
        updProgress::enableNav(0);
        update();
        while (confirmState == 1) {
            pump();
            sleepMs(200);
        }
        if (confirmState == 3) {
            updProgress::enableNav(1);
            return;
        }
    }
    // Source 0 means there is no package source, so nothing runs.
    if (source == 0)
        return;
    updProgress::enableNav(0);
    // busy makes pressedFirst and knobEvent ignore input until the run returns.
    busy = 1;
    if (updatePrepare() == 0 && (source == 3 ? getFileUsb() : getFile()) == 0 && verifyPackage() == 0)
        doUpdate();
    busy = 0;
    update();
}

// Leftovers of an earlier run (tar processes and mounts) are cleared first, so the mkdir of imgDir
// finds no old folder; a mkdir failure still stops the run.
int setupUpd::updatePrepare()
{
    stopScreenSaver();
    // The panel has the screen as its parent. progress is a QPointer, so it reads null once the
    // panel is destroyed, and every use below checks it.
    progress = new updProgress(this);
    progress->setDetail(QString(), fixedColors::ink());
    progress->title = trText("Preparing System");
    endOwnTars();
    cleanMounts();
    repaintPanel();
    pump();
    if (mkdir(imgDir, 0700) != 0) {
        updFail(trText("FAILED making space for img"));
        restartScreenSaver();
        return -1;
    }
    // Private to this program: nobody may swap the package once checked.
    if (runProgram::run({"mount", "-t", "tmpfs", "-o", "mode=0700", "tmpfs", imgDir}) != 0) {
        updFail(trText("FAILED mounting tmpfs"));
        cleanMounts();
        restartScreenSaver();
        return -1;
    }
    return 0;
}

// Each call makes its own private folder for wgetrc and points HOME there; the folder and the file
// go when home leaves scope at any return. wget runs in imgDir with standard error joined to its
// output, so its forced progress bar reaches updProtocol::meterLine, which sets percent and
// detail. A wget status other than 0 fails the fetch.
bool setupUpd::fetch(const std::string& remote, const std::string& local, const std::string& title)
{
    if (progress) {
        progress->title = trText("Downloading %1").arg(QString::fromStdString(title));
        repaintPanel();
    }
    pump();
    // User and password reach wget in a file only this program can read;
    // neither the URL nor the command line carries them.
    privateDir home;
    const std::string rc = home.at("wgetrc");
    if (!home.ok() || !writePrivate(rc, "ftp_user = " + ftpUser + "\nftp_password = " + ftpPassword + "\n"))
        return false;
    const std::string url = updNames::ftpUrl(ftpHost, remote);
    const std::vector<std::string> argv = {"wget", "--config=" + rc, "--progress=bar:force:noscroll",
                                           "-O", local, url};
    printf("--------> %s\n", remote.c_str());
    std::string shown;
    for (const auto& a : argv)
        shown += (shown.empty() ? "" : " ") + a;
    // The shown command and each output line pass through masked before logging.
    printf("-- %s\n", masked(shown, ftpPassword).c_str());
    runProgram::options o;
    o.errors = runProgram::stream::joined;
    o.dir = imgDir;
    o.env = {"HOME=" + home.path()};
    progressReader wget(updProtocol::lineCutter::style::meter);
    if (!wget.start(argv, o)) {
        updFail(trText("FAILED wget"));
        return false;
    }
    const int status = wget.readAll([&](const std::string& text) {
        fprintf(stderr, ")) %s\n", masked(text, ftpPassword).c_str());
        int percent = 0;
        std::string detail;
        if (progress && updProtocol::meterLine(text, &percent, &detail)) {
            progress->percent = percent;
            progress->setDetail(QString::fromStdString(detail), fixedColors::ink());
            repaintPanel();
            pump();
        }
    });
    // After wget ends there is a 1 s wait, then the bar is hidden (percent -1) and the detail
    // cleared, whatever the status.
    sleepMs(1000);
    if (progress) {
        progress->percent = -1;
        progress->setDetail(QString(), fixedColors::ink());
        repaintPanel();
    }
    if (status != 0) {
        updFail(trText("downloading file"));
        return false;
    }
    return true;
}

// A failed package fetch clears up and stops the run. A failed signature fetch only removes
// whatever file wget left, so verifyPackage finds no signature and refuses.
int setupUpd::getFile()
{
    if (!fetch(runName, package, runName)) {
        cleanMounts();
        restartScreenSaver();
        return -1;
    }
    // The signature comes from the same server; one that is missing is
    // refused by the check.
    const std::string sig = updNames::signatureName(runName);
    if (!fetch(sig, signature, sig))
        unlink(signature);
    return 0;
}

// "--" keeps a name beginning with '-' from being read as a cp option. A failed package copy also
// unmounts the stick. The signature copy's result is ignored, and a missing signature is refused
// by verifyPackage.
int setupUpd::getFileUsb()
{
    if (progress) {
        progress->title = trText("Reading %1 From USB").arg(QString::fromStdString(runName));
        repaintPanel();
        pump();
        progress->setDetail(trText("copying file"), fixedColors::ink());
        repaintPanel();
        pump();
    }
    const std::string from = std::string(stickDir) + "/" + runName;
    if (runName.empty() || runProgram::run({"cp", "--", from, package}) != 0) {
        updFail(trText("FAILED to copy file"));
        cleanMounts();
        runProgram::run({"umount", stickDir});
        restartScreenSaver();
        return -1;
    }
    const std::string sig = std::string(stickDir) + "/" + updNames::signatureName(runName);
    runProgram::run({"cp", "--", sig, signature});
    return 0;
}

int setupUpd::verifyPackage()
{
    // Shared failure path: shows the text, removes the tmpfs holding the package and signature,
    // restarts the saver and returns -1.
    auto refuse = [&](const QString& text) {
        updFail(text);
        cleanMounts();
        restartScreenSaver();
        return -1;
    };
    if (progress) {
        progress->setDetail(trText("checking package"), fixedColors::ink());
        repaintPanel();
        pump();
    }
    const std::string keyring = siteSettings::value(siteKey::updateKeyring);
    struct stat s;
    // The checks run in order: the signature must exist, the keyring must be a root-owned plain
    // file, and then gpgv must pass.
    if (stat(signature, &s) != 0)
        return refuse(trText("package is not signed"));
    if (!trustedKeyring(keyring))
        return refuse(trText("no trusted key for update packages"));
    // gpgv gets an empty private home folder instead of any existing one, and must exit 0 for the
    // package to pass.
    privateDir home;
    if (!home.ok() ||
        runProgram::run({"gpgv", "--homedir", home.path(), "--keyring", keyring, signature, package}) != 0)
        return refuse(trText("package signature not valid"));
    // The details of the package that arrived must be those checked at Start.
    std::vector<char> head(detailsBytes);
    // The head of the arrived package is read up to detailsBytes (32768) and its details are
    // extracted as at Start. If the package cannot be opened, got stays 0, tar gets nothing, and
    // the comparison below fails.
    size_t got = 0;
    const int fd = open(package, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        ssize_t n;
        while (got < head.size() && (n = read(fd, head.data() + got, head.size() - got)) > 0)
            got += size_t(n);
        ::close(fd);
    }
    // This is the same path as detailsFile in setupUpdList.cpp. It is removed first so that a file
    // left by an earlier read cannot pass for this package's details.
    unlink("/tmp/zk47.txt");
    extractDetails(head.data(), got);
    const updNames::details d = updNames::readDetails("/tmp/zk47.txt");
    unlink("/tmp/zk47.txt");
    if (!d.opened || d.version != runDetails.version || d.date != runDetails.date)
        return refuse(trText("package details differ from those checked"));
    // The model check runs again on the version that arrived.
    const int v = updNames::versionNumber(d.version);
    if (const char* refusal = updNames::modelRefusal(v, cf ? cf->modelCode : 0, cf ? cf->boards[2].hwRevision : 0))
        return refuse(trText(refusal));
    if (progress) {
        progress->setDetail(QString(), fixedColors::ink());
        repaintPanel();
    }
    return 0;
}

// The installer gets the package path as its one argument. updProtocol::installerLine turns each
// output line into one effect on the panel, and lastErase carries the erase percentage between
// calls. PSSWEN 0 is sent first, and PSSWEN 1 after every end except success, which waits 5 s and
// sends REBOOT instead.
int setupUpd::doUpdate()
{
    sendVerb("PSSWEN 0");
    if (progress) {
        progress->title = trText("Running Updater");
        repaintPanel();
    }
    pump();
    progressReader script(updProtocol::lineCutter::style::installer);
    if (!script.start({installerPath, package}, {})) {
        printf("fdopen fail\n");
        updFail(trText("opening update script"));
        cleanMounts();
        sendVerb("PSSWEN 1");
        restartScreenSaver();
        return -1;
    }
    // While the installer runs a failure is shown but Ok waits for its end.
    installing = true;
    // readAll returns once the installer has closed its output and been waited for.
    const int status = script.readAll([&](const std::string& text) {
        fprintf(stderr, ">> %s\n", text.c_str());
        const updProtocol::effect e = updProtocol::installerLine(text, &lastErase);
        if (progress) {
            const QString t = QString::fromStdString(e.text);
            switch (e.what) {
            case updProtocol::effect::title: progress->title = t; break;
            case updProtocol::effect::info:
            case updProtocol::effect::detail: progress->setDetail(t, fixedColors::ink()); break;
            case updProtocol::effect::error:
                progress->setDetail(t, fixedColors::ink());
                updFail(t);
                break;
            case updProtocol::effect::percent: progress->percent = e.value; break;
            case updProtocol::effect::hideBar: progress->percent = -1; break;
            case updProtocol::effect::none: break;
            }
        }
        repaintPanel();
        pump();
    });
    if (progress)
        progress->percent = -1;
    installing = false;
    // A negative status means no wait result could be had.
    if (status < 0) {
        updFail(trText("update script failed pclose"));
        cleanMounts();
        sendVerb("PSSWEN 1");
        restartScreenSaver();
        return -1;
    }
    fprintf(stderr, "close, exit %d\n", status);
    // Status 4 is shown as no update needed, 0 as completed, and anything else as failure.
    if (status == 4) {
        if (progress) {
            progress->title = trText("System does not require update");
            progress->setDetail(QString(), paintKit::colour(paintKit::role::good));
            progress->finished = 1;
        }
        sendVerb("PSSWEN 1");
    } else if (status == 0) {
        if (progress) {
            progress->title = trText("Update Completed");
            progress->setDetail(trText("Restarting in 5 seconds"), paintKit::colour(paintKit::role::good));
            progress->finished = 0;
            repaintPanel();
        }
        sleepMs(5000);
        sendVerb("REBOOT");
    } else {
        // Also an installer ended by a signal.
        updFail(trText("update script failed"));
        sendVerb("PSSWEN 1");
    }
    repaintPanel();
    cleanMounts();
    restartScreenSaver();
    updProgress::enableNav(1);
    return 0;
}

// Always logs. Without a panel nothing more happens; otherwise the message becomes the panel step
// in the alarm colour.
void setupUpd::updFail(QString text)
{
    printf("updFail %s\n", text.toUtf8().constData());
    if (!progress)
        return;
    progress->setStep(trText("ERROR: %1").arg(text), paintKit::colour(paintKit::role::alarm));
    if (!installing)
        progress->finished = 1;
    repaintPanel();
}

// Errors are ignored, so this can be called whether or not anything is mounted. Unmounting the
// tmpfs at imgDir discards the package and signature with it.
void setupUpd::cleanMounts()
{
    umount2(imgDir, 0);
    rmdir(imgDir);
    umount2("/tmp/space", 0);
    rmdir("/tmp/space");
    umount2("/tmp/7", 0);
}

void setupUpd::stopScreenSaver()
{
    // restartScreenSaver leaves this 0 in place when there is no cf or ssMode is 0.
    windowServer::instance()->setScreenSaverInterval(0);
}

void setupUpd::restartScreenSaver()
{
    if (!cf || !cf->ssMode)
        return;
    // ssTime is taken in seconds and turned into ms, clamped to the int range: 600 gives 600000,
    // and a product over INT_MAX gives INT_MAX.
    const int64_t ms = int64_t(cf->ssTime) * 1000;
    windowServer::instance()->setScreenSaverInterval(int(std::clamp<int64_t>(ms, 0, INT_MAX)));
}
