/*
 * Carries out ZkUtil's file helpers, the /rwm remount, board driver access, clocks, text tables
 * and the address check. Failures are logged to syslog and returned as -1. The /rwm state is
 * shared under lckRwm: rwmAccess(1) makes it writable, rwmAccess(0) records the release, and the
 * periodic rwmAccess(2) returns it to read-only once rwmRoDefer seconds have passed. rwmReadOnly
 * does that at once. The driver descriptor fdZk is opened on first need by zkFd, and the timer and
 * test point calls go through it.
 */
#include "core/zkutil.h"

#include "core/platform/boardDriver.h"
#include "core/platform/netIf.h"
#include "core/platform/rwmMount.h"
#include "core/util.h"

#include <fcntl.h>
#include <sys/time.h>
#include <syslog.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <cstdio>
#include <cstring>

namespace {

// The row with hRes 0 ends the search in hdmiCommonFormat, so new rows go above it; for example
// 1920, 1080, 1 finds "1080i".
const hdmiNameT hdmiName[] = {
    {1280, 720, 0, "720p"},   {1920, 1080, 0, "1080p"}, {1920, 1080, 1, "1080i"},
    {720, 480, 0, "480p"},    {720, 480, 1, "480i"},    {720, 576, 0, "576p"},
    {720, 576, 1, "576i"},    {3840, 2160, 0, "2160p"}, {0, 0, 0, nullptr},
};

const char* const archStatTab[] = {
    "Idle", "reserved1", "Transmitting", "Transmitting(unicast)", "Disabled",
    "reserved5", "reserved6", "Waiting", "Receiving(nosync)",
    "Receiving(nosync,unicast)", "Receiving", "Receiving(unicast)",
    "Receiving(syncError)", "Receiving(timeStepWarn)",
};

const char* const archPtpTab[] = {
    "NotDefined", "Initializing", "Faulty", "Disabled", "Listening",
    "Pre-Master", "Master", "Passive", "NotCalibrated", "Slave",
};

template <size_t N>
const char* tableText(const char* const (&table)[N], int index)
{
    return index >= 0 && size_t(index) < N ? table[index] : "???";
}

// Test point and state to the driver's code.
int tpCode(int testPoint, int state)
{
    if (testPoint == 5)
        return state ? 1 : 2;
    if (testPoint == 7)
        return state ? 3 : 4;
    // 0 marks an unknown test point; tp prints "bad tp" for it and never opens the driver.
    return 0;
}

constexpr unsigned long zkTimerStart = 0x6109;
constexpr unsigned long zkTimerWait = 0x40046108;
constexpr unsigned long zkTestPoint = 0x40046105;

} // namespace

ZkUtil::ZkUtil()
{
    pthread_mutex_init(&cmdLock, nullptr);
    pthread_mutex_init(&lockFormat, nullptr);
}

ZkUtil::~ZkUtil()
{
    // fdZk is only set by zkFd, so it is negative here unless the driver was opened.
    if (fdZk >= 0)
        close(fdZk);
    pthread_mutex_destroy(&cmdLock);
    pthread_mutex_destroy(&lockFormat);
}

// A copy replaces the destination's content; a source that is missing or
// not a regular file, or a copy of a file onto itself, fails and leaves
// the destination untouched.
int ZkUtil::copyFile(const char* src, const char* dst)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!src || !dst || !fs::is_regular_file(src, ec)) {
        // A null src leaves ec unset, so the message then comes from invalid_argument.
        syslog(LOG_ERR, "%s open %s %s", "copyFile", src ? src : "",
               (ec ? ec : std::make_error_code(std::errc::invalid_argument)).message().c_str());
        return -1;
    }
    if (!fs::copy_file(src, dst, fs::copy_options::overwrite_existing, ec)) {
        syslog(LOG_ERR, "%s open %s %s", "copyFile", dst, ec.message().c_str());
        return -1;
    }
    return 0;
}

// rename() replaces the destination in one step, so a failed move leaves
// it as it was (it is never removed first).
int ZkUtil::moveFile(const char* src, const char* dst)
{
    std::error_code ec;
    std::filesystem::rename(src, dst, ec);
    if (ec) {
        syslog(LOG_ERR, "%s %s %s %s", "moveFile", src, dst, ec.message().c_str());
        return -1;
    }
    return 0;
}

// Markers live in shared folders such as /tmp: a link planted under the
// name is not followed (nothing is created or changed where it points), and
// a FIFO without reader does not hold the caller.
int ZkUtil::touchFile(const char* file)
{
    int fd = open(file, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        syslog(LOG_ERR, "%s %s %s", "touchFile", file, strerror(errno));
        return -1;
    }
    close(fd);
    return 0;
}

int ZkUtil::rwmAccess(int rwmMode)
{
    std::lock_guard<std::mutex> hold(lckRwm);
    switch (rwmMode) {
    case 1:
        // When /rwm is already writable, a new request only cancels a pending release by clearing
        // rwmRoAt.
        if (rwmState == 0) {
            if (rwmMount::get().remount(true) != 0) {
                syslog(LOG_ERR, "rwm remount writable failed %s", strerror(errno));
                return -1;
            }
            rwmState = 1;
            printf("RWM WRITEABLE\n");
        }
        rwmRoAt = 0;
        return 0;
    case 0:
        // A release while read-only has nothing to undo and schedules nothing.
        if (rwmState == 1)
            rwmRoAt = time(nullptr);
        return 0;
    case 2: {
        time_t now = time(nullptr);
        // With a release at t=100 and rwmRoDefer 2, a tick at 102 still waits (102 <= 102) and a
        // tick at 103 remounts.
        if (rwmRoAt == 0 || now <= rwmRoAt + rwmRoDefer)
            return 0;
        if (rwmMount::get().remount(false) != 0) {
            syslog(LOG_ERR, "rwm remount read-only failed %s", strerror(errno));
            rwmRoAt = now;  // try again a little later
            return -1;
        }
        rwmRoAt = 0;
        printf("RWM READONLY\n");
        rwmState = 0;
        return 0;
    }
    default:
        return 0;
    }
}

int ZkUtil::rwmReadOnly()
{
    std::lock_guard<std::mutex> hold(lckRwm);
    // Remounts even when rwmState is already 0, and drops any release pending from rwmAccess(0).
    if (rwmMount::get().remount(false) != 0) {
        syslog(LOG_ERR, "rwm remount read-only failed %s", strerror(errno));
        return -1;
    }
    rwmRoAt = 0;
    rwmState = 0;
    printf("RWM READONLY\n");
    return 0;
}

std::string ZkUtil::myIp()
{
    // The static is set once, and C++ makes that first call thread-safe; later changes to eth0's
    // address are not seen.
    static const std::string addr = netIf::get().ipv4("eth0");
    return addr;
}

int ZkUtil::zkFd()
{
    // A failed open leaves fdZk negative, so the next call tries the driver again.
    if (fdZk < 0)
        fdZk = boardDriver::get().open();
    return fdZk;
}

void ZkUtil::usTimerStart()
{
    // Without the driver the request is skipped with no message.
    if (zkFd() >= 0)
        boardDriver::get().request(fdZk, zkTimerStart, nullptr);
}

void ZkUtil::usTimerWait(int usecs)
{
    if (zkFd() >= 0)
        boardDriver::get().request(fdZk, zkTimerWait, &usecs);
}

void ZkUtil::tp(int testPoint, int state)
{
    int code = tpCode(testPoint, state);
    if (code == 0) {
        printf("bad tp\n");
        return;
    }
    if (zkFd() < 0)
        return;
    int ret = boardDriver::get().request(fdZk, zkTestPoint, &code);
    printf("ioctl (%d) %d\n", code, ret);
}

uint64_t ZkUtil::timeMs()
{
    return uint64_t(::timeMs());
}

char* ZkUtil::timeNow()
{
    // Shared buffer: each call overwrites the text of the one before. The clock is monotonic, not
    // wall time; 12.5 s gives "12.500".
    static char buf[128];
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    snprintf(buf, sizeof buf, "%ld.%03ld", long(ts.tv_sec), long(ts.tv_nsec / 1000000));
    return buf;
}

void ZkUtil::timedLog(const char* mesg)
{
    // Only the last five digits of the milliseconds are shown, so 1234567 ms prints as 34567 and
    // the count wraps every 100 s.
    printf("%d: %s\n", int(timeMs() % 100000), mesg);
}

void ZkUtil::formatLock()
{
    pthread_mutex_lock(&lockFormat);
}

void ZkUtil::formatUnlock()
{
    pthread_mutex_unlock(&lockFormat);
}

const char* ZkUtil::hdmiCommonFormat(int hRes, int vRes, int interlaced)
{
    for (const hdmiNameT* row = hdmiName; row->hRes; ++row)
        if (row->hRes == hRes && row->vRes == vRes && row->interlaced == interlaced)
            return row->desc;
    // Formats missing from the table are written into a static buffer that the next such call
    // overwrites; 1024, 768, 0 gives "1024x768p".
    static char buf[30];
    snprintf(buf, sizeof buf, "%dx%d%c", hRes, vRes, interlaced ? 'i' : 'p');
    return buf;
}

const char* ZkUtil::archIOStatus(int status)
{
    return tableText(archStatTab, status);
}

const char* ZkUtil::ptpStatus(int status)
{
    return tableText(archPtpTab, status);
}

// Four groups of digits between three points, each at most 255; leading
// zeros are allowed, anything else (blanks, signs, empty groups) is not.
bool ZkUtil::validIp(const char* ip)
{
    if (!ip)
        return false;
    int groups = 0;
    int value = 0;
    int digits = 0;
    for (const char* p = ip;; ++p) {
        if (*p >= '0' && *p <= '9') {
            value = value * 10 + (*p - '0');
            if (value > 255)
                return false;
            ++digits;
        } else if (*p == '.' || *p == 0) {
            if (digits == 0)
                return false;
            ++groups;
            // The terminating NUL closes the last group, so "1.2.3" ends with groups 3 and fails.
            if (*p == 0)
                return groups == 4;
            // A fourth point would open a fifth group, as in "1.2.3.4.5".
            if (groups == 4)
                return false;
            value = 0;
            digits = 0;
        } else {
            return false;
        }
    }
}
