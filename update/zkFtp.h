// The small FTP client of the software update. Every call is one whole
// session (connect, log in, one transfer, quit) through ftplib; no
// connection is kept between calls. Diagnostics go to standard output;
// the caller shows its own overlay and error texts.
#pragma once

#include <string>
#include <vector>

class zkFtp {
public:
    zkFtp();

    // Reads the first `length` bytes of a remote file into buffer.
    // Returns length when that many bytes arrived; 0 when the login failed,
    // the file could not be opened, the data ended early or length <= 0;
    // -1 when the server could not be reached.
    int readSome(const char* host, const char* user, const char* password, const char* path,
                 char* buffer, int length);

    // Lists the names of a remote directory (NLST) through the local file
    // listFile, in listing order; names is emptied first. 0 on success,
    // -1 on any failure.
    int getList(const char* host, const char* user, const char* password, const char* path,
                std::vector<std::string>* names);

    // Where the listing is written and read back; left in place afterwards.
    static const char* listFile;
    // Longest listing line taken; a longer one is skipped.
    static constexpr size_t maxLine = 4096;
};
