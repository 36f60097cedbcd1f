// The utility object shared by zk47app and execHost: file helpers, the
// /rwm remount, eth0's address, the board driver, clocks, the debugging
// lock table, the splash writer, text tables, the address check and the
// command queue pair that execHost serves. No Qt in here.
#pragma once

#include <pthread.h>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>

// One entry of the lock table: who holds which mutex, for the log lines.
struct lockT {
    pthread_mutex_t* lk;  // null = free entry
    int locked;           // 1 while held through lock()
    const char* why;      // label of the last holder
    int tid;              // the last holder's thread
};

// One row of the table of common HDMI video formats.
struct hdmiNameT {
    int hRes;
    int vRes;
    int interlaced;
    const char* desc;
};

class ZkUtil {
public:
    static constexpr int rwmRoDefer = 2;  // seconds before /rwm returns to read-only
    static constexpr int numLocks = 20;   // size of the lock table

    // First little-endian word of every splash image file.
    static constexpr uint32_t splashMarker = 0x48534b5a;  // "ZKSH"
    static constexpr long splashOffset = 0x60000;          // in /dev/mtd0
    static constexpr int splashBlocks = 8;                 // erase blocks
    static constexpr int splashPage = 4096;

    // Message types of the command queue pair.
    static constexpr long cmdRequestType = 78;
    static constexpr long cmdReplyType = 79;

    ZkUtil();
    ~ZkUtil();
    ZkUtil(const ZkUtil&) = delete;
    ZkUtil& operator=(const ZkUtil&) = delete;

    // Files. Each 0 or -1, logged.
    static int copyFile(const char* src, const char* dst);
    static int moveFile(const char* src, const char* dst);
    static int touchFile(const char* file);

    // Write access to /rwm: 1 wanted now, 0 no longer needed, 2 the
    // periodic tick that returns it to read-only 2 s after the release.
    // 0, or -1 when a remount failed (a failed return to read-only is
    // tried again at a later tick).
    int rwmAccess(int rwmMode);
    // Returns /rwm to read-only at once (a deferred return is dropped);
    // 0, or -1 when the remount failed.
    int rwmReadOnly();

    // eth0's IPv4 address, fixed by the first call.
    static std::string myIp();

    // The board driver.
    int zkFd();
    void usTimerStart();
    void usTimerWait(int usecs);
    void tp(int testPoint, int state);

    // Clocks.
    static uint64_t timeMs();
    static char* timeNow();
    static void timedLog(const char* mesg);

    // Debugging locks. lock() gives 0 once the mutex is held, or -1 (two
    // log lines) when it could not be had within lockTimeoutMs: the caller
    // then does not hold it.
    lockT* lockLookup(pthread_mutex_t* lk);
    int lock(pthread_mutex_t* lk, const char* why);
    void unlock(pthread_mutex_t* lk, const char* why);
    void formatLock();
    void formatUnlock();

    // Writes a splash image file into the boot flash; 0 once every page is
    // written, else -1 (logged).
    int loadSplash(const char* filename);

    // Text tables.
    static const char* hdmiCommonFormat(int hRes, int vRes, int interlaced);
    static const char* archIOStatus(int status);
    static const char* ptpStatus(int status);

    // True for a dotted IPv4 address, four numbers 0..255.
    static bool validIp(const char* ip);

    // Command queue pair, client and daemon half. cmdInit ends the process
    // (status 1) when the pair cannot be had safely.
    int cmdInit(const char* ident);
    int cmdStart();
    int cmdExec(const char* cmd);
    [[noreturn]] void cmdLoop();

    // Queue key of an identifier: its byte sum modulo 65536.
    static int cmdKey(const char* ident);

    // A command line as the trace lines show it: passwords, tokens and the
    // secret part of a URL's credentials masked.
    static std::string traceText(const std::string& line);

    // The daemon that cmdStart runs; a test may point it elsewhere, and it
    // is checked wherever it lies.
    void setDaemonPath(const std::string& path) { daemonPath = path; }

    std::mutex lckRwm;
    time_t rwmRoAt = 0;  // last release of write access; 0 = none pending
    int rwmState = 0;    // 1 while /rwm is writable through this object
    int cmdSend = -1;
    int cmdResp = -1;
    std::string myname;
    pthread_mutex_t cmdLock;
    int fdZk = -1;
    lockT lockTab[numLocks] = {};
    pthread_mutex_t lockFormat;

    int lockTimeoutMs = 30000;  // how long lock() waits
    int lockFullPauseS = 20;    // pause before the end when the table is full

private:
    int cmdOpen(const char* ident);
    int cmdReopen();
    void cmdDrainReplies();
    void cmdAnswer(int status);

    std::mutex lockReg;  // registrations in the lock table
    std::string daemonPath = "/qmx/bin/execHost";
};
