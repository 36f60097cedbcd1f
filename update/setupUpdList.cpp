// System Update screen: sources, the package list, the stick wait and the
// package details.
#include "update/setupUpd.h"

#include "core/siteSettings.h"
#include "core/zk.h"
#include "core/platform/runProgram.h"
#include "setup/tellError.h"
#include "update/updProgress.h"
#include "widgets/alertBox.h"
#include "widgets/errorBox.h"
#include "widgets/zkCombo.h"
#include "widgets/zkList.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Where extractDetails has tar write zk47.txt (tar runs with -C /tmp). The file is removed before
// and after each read so that an earlier package's details are never read back.
const char* const detailsFile = "/tmp/zk47.txt";

// A signature is fetched with its package, never offered on its own.
bool isSignature(const std::string& name)
{
    // Compares only the last four characters: names shorter than four characters are never
    // signatures, while "a.sig" is one.
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".sig") == 0;
}

} // namespace

// spare is ignored. The result follows updNames::parseFileName with the current showMode, and any
// nonzero result keeps the name out of the list.
int setupUpd::parseFileName(std::string name, std::string* spare, std::string* text)
{
    (void)spare;
    return updNames::parseFileName(name, showMode, text);
}

// Source 0 just clears the list. Source 3 only starts the stick wait, which stickTick ends by
// filling the list. Sources 1 and 2 read the server's list with that server's host and password.
// Navigation stays off from here until the list is in, the read fails, or the stick wait ends or
// is cancelled.
void setupUpd::updateSourceList()
{
    fileList().clear();
    selectedText.clear();
    if (source == 0) {
        update();
        return;
    }
    updProgress::enableNav(0);
    if (source == 3) {
        usbState = 1;
        update();
        return;
    }
    const bool main = source == 1;
    ftpHost = siteSettings::value(main ? siteKey::updateMainHost : siteKey::updateSecondaryHost);
    ftpUser = "zk47";
    ftpPassword = siteSettings::value(main ? siteKey::updateMainPassword : siteKey::updateSecondaryPassword);
    printf("Find file list from <%s>\n", ftpHost.c_str());
    if (alert)
        alert->on(trText("Getting file list from server"));
    const int r = ftp->getList(ftpHost.c_str(), ftpUser.c_str(), ftpPassword.c_str(), ".", &fileNames);
    if (alert)
        alert->off();
    if (r != 0) {
        tellError(trText("failed to get file list"));
        updProgress::enableNav(1);
        return;
    }
    for (size_t i = 0; i < fileNames.size(); ++i) {
        std::string& name = fileNames[i];
        printf("%zu: %s\n", i, name.c_str());
        // A leading "./" is stripped in place, so fileNames keeps the bare name that is later
        // downloaded.
        if (name.compare(0, 2, "./") == 0)
            name.erase(0, 2);
        std::string text;
        // A name is kept only when it contains the package suffix, is not a signature and parses.
        // The row value is the index into fileNames, so selectedName finds the name again after
        // sorting.
        if (name.find(updNames::suffix) != std::string::npos && !isSignature(name) &&
            parseFileName(name, nullptr, &text) == 0)
            fileList().addItem(QString::fromStdString(text), {}, {}, {}, int(i));
    }
    // Reverse name order; the first row after sorting becomes the selection.
    fileList().sortByNameReverse();
    fileList().setCurrent(0);
    selectedText = fileList().getName(0).toStdString();
    updProgress::enableNav(1);
    update();
}

// Runs every second. While the wait is on, it unmounts the mount point, then tries to mount the
// partition and then the whole disk as vfat. If both fail, usbState stays at 1 for the next tick;
// a successful mount moves it to 2, reads the stick and turns navigation back on.
void setupUpd::stickTick()
{
    if (usbState != 1)
        return;
    mkdir(stickDir, 0755);
    runProgram::run({"umount", stickDir});
    const std::string partition = siteSettings::value(siteKey::stickPartition);
    const std::string disk = siteSettings::value(siteKey::stickDisk);
    if (runProgram::run({"mount", "-t", "vfat", partition, stickDir}) != 0 &&
        runProgram::run({"mount", "-t", "vfat", disk, stickDir}) != 0)
        return;
    usbState = 2;
    updateSourceListUsb();
    updProgress::enableNav(1);
    update();
}

void setupUpd::updateSourceListUsb()
{
    fileNames.clear();
    fileList().clear();
    DIR* dir = opendir(stickDir);
    if (!dir) {
        const QString text = trText("Failed to read dir of USB device");
        // During a run the failure goes to the progress panel; otherwise it goes to an error box.
        if (progress)
            updFail(text);
        else
            tellError(text);
        return;
    }
    // Only regular files count, because fstatat with AT_SYMLINK_NOFOLLOW sees a symbolic link as a
    // link, so links and folders are skipped. The row value indexes fileNames as for the server
    // list. Names are sorted only in showMode 0 and otherwise keep directory order.
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        struct stat s;
        if (fstatat(dirfd(dir), e->d_name, &s, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(s.st_mode))
            continue;
        std::string text;
        if (name.find(updNames::suffix) == std::string::npos || isSignature(name) ||
            parseFileName(name, nullptr, &text) != 0)
            continue;
        fileNames.push_back(name);
        fileList().addItem(QString::fromStdString(text), {}, {}, {}, int(fileNames.size()) - 1);
    }
    closedir(dir);
    if (showMode == 0)
        fileList().sortByNameReverse();
    fileList().setCurrent(0);
    selectedText = fileList().getName(0).toStdString();
    update();
}

std::string setupUpd::selectedName() const
{
    // The current row's value indexes fileNames; a negative or too large value gives an empty
    // name, which callers take as no package.
    zkList& l = const_cast<setupUpd*>(this)->fileList();
    const int value = l.getValue(l.current);
    return value >= 0 && size_t(value) < fileNames.size() ? fileNames[size_t(value)] : std::string();
}

void setupUpd::extractDetails(const char* data, size_t n)
{
    // Streams the bytes into tar's standard input and extracts only zk47.txt from the gzip archive
    // into /tmp. When tar cannot be started no file appears, and readDetails reports it missing.
    runProgram tar;
    runProgram::options o;
    o.input = runProgram::stream::pipe;
    if (!tar.start({"tar", "-C", "/tmp", "-xzf", "-", "zk47.txt"}, o))
        return;
    tar.writeAll(data, n);
    // A cut archive makes tar complain; the file it needs is out by then.
    tar.wait();
}

// Only the first detailsBytes (32768) of the package are read. From a server the read must return
// all 32768 bytes, otherwise the details stay "Unknown"; an empty name counts as a read of 0. From
// the stick any nonzero count is used. readDetails then replaces the texts when the file came out.
void setupUpd::getUpdateDetails()
{
    newVersion = "Unknown";
    selectedText = "Unknown";
    shownDetails = {};
    const std::string name = selectedName();
    printf("fno %d file <%s> name <%s>\n", fileList().getValue(fileList().current), name.c_str(),
           fileList().getName(fileList().current).toUtf8().constData());
    unlink(detailsFile);
    if (source == 1 || source == 2) {
        std::vector<char> buffer(detailsBytes);
        if (alert)
            alert->on(trText("Getting update details from server"));
        const int r = name.empty() ? 0
                                   : ftp->readSome(ftpHost.c_str(), ftpUser.c_str(), ftpPassword.c_str(),
                                                   name.c_str(), buffer.data(), detailsBytes);
        if (alert)
            alert->off();
        if (r != detailsBytes) {
            update();
            return;
        }
        extractDetails(buffer.data(), buffer.size());
    } else if (source == 3 && !name.empty()) {
        const std::string path = std::string(stickDir) + "/" + name;
        // O_NOFOLLOW makes a name that is a symbolic link fail to open, which leaves the details
        // "Unknown".
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            std::vector<char> buffer(detailsBytes);
            size_t got = 0;
            ssize_t n;
            while (got < buffer.size() && (n = read(fd, buffer.data() + got, buffer.size() - got)) > 0)
                got += size_t(n);
            ::close(fd);
            if (got > 0)
                extractDetails(buffer.data(), got);
        }
    }
    readDetails();
    unlink(detailsFile);
    update();
}

void setupUpd::readDetails()
{
    const updNames::details d = updNames::readDetails(detailsFile);
    // On failure the "Unknown" texts and the empty shownDetails set by getUpdateDetails stay.
    if (!d.opened) {
        syslog(LOG_ERR, "readDetails: failed to open .txt file\n");
        return;
    }
    shownDetails = d;
    newVersion = d.version;
    selectedText = updNames::selectedText(d);
}
