/*
 * Wraps ftplib so that each call opens its own control connection, logs in, does one transfer and
 * quits through the session guard, whichever path it returns by. readSome reads straight into the
 * caller's buffer and reports all or nothing; getList has ftplib write the NLST reply to a fixed
 * local file, quits, and then reads that file back line by line. Failures are traced to standard
 * output with the server's last response.
 */
#include "update/zkFtp.h"

#include <ftplib.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

const char* zkFtp::listFile = "/tmp/listfile";

namespace {

void printLastResponse(netbuf* control)
{
    const char* r = FtpLastResponse(control);
    printf("%s\n", r ? r : "");
}

// The control connection of one session, quit on every path.
class session {
public:
    explicit session(const char* host)
    {
        // On failure control is set to nullptr, so that connected reports the failure and the
        // destructor does not quit.
        if (!FtpConnect(host, &control)) {
            control = nullptr;
            printf("ftpConnect fail\n");
        }
    }
    ~session()
    {
        if (control)
            FtpQuit(control);
    }
    // Not copyable, so the connection is quit exactly once.
    session(const session&) = delete;
    session& operator=(const session&) = delete;

    bool connected() const { return control != nullptr; }
    netbuf* get() const { return control; }

    // Logs in; a refusal is traced with the server's answer.
    bool login(const char* user, const char* password)
    {
        if (FtpLogin(user, password, control))
            return true;
        printf("ftpLogin fail\n");
        printLastResponse(control);
        return false;
    }

private:
    netbuf* control = nullptr;
};

} // namespace

zkFtp::zkFtp()
{
    FtpInit();
}

int zkFtp::readSome(const char* host, const char* user, const char* password, const char* path,
                    char* buffer, int length)
{
    session s(host);
    if (!s.connected())
        return -1;
    if (!s.login(user, password))
        return 0;
    netbuf* data = nullptr;
    if (!FtpAccess(path, FTPLIB_FILE_READ, FTPLIB_IMAGE, s.get(), &data)) {
        printf("ftpAccess fail\n");
        printLastResponse(s.get());
        return 0;
    }
    int total = 0;
    int last = 0;
    // An end or an error before length bytes have arrived makes the result 0, even though the
    // buffer already holds a partial read.
    while (total < length) {
        last = FtpRead(buffer + total, length - total, data);
        printf("ret %d\n", last);
        if (last <= 0) {
            last = 0;
            break;
        }
        total += last;
    }
    const int result = last != 0 ? total : 0;
    printf("ftpread %d\n", result);
    if (result == 0)
        printLastResponse(s.get());
    // The data connection is closed here, before the session's destructor quits the control
    // connection.
    FtpClose(data);
    return result;
}

int zkFtp::getList(const char* host, const char* user, const char* password, const char* path,
                   std::vector<std::string>* names)
{
    names->clear();
    // An old listing is removed first, so the file read back below can only come from this
    // session's NLST.
    unlink(listFile);
    {
        session s(host);
        if (!s.connected() || !s.login(user, password))
            return -1;
        if (!FtpNlst(listFile, path, s.get())) {
            printf("ftpNlst fail\n");
            printLastResponse(s.get());
            return -1;
        }
    }
    std::ifstream in(listFile);
    if (!in) {
        printf("getList cant open listfile\n");
        return -1;
    }
    // Whole lines: the line end (LF, or CR LF) goes, every character of
    // the name stays, also on a last line without a line feed.
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Empty lines are kept as empty names; only lines still longer than maxLine after the CR
        // is removed are dropped.
        if (line.size() > maxLine)
            continue;
        names->push_back(line);
    }
    return 0;
}
