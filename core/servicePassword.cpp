#include "servicePassword.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

std::string servicePassword::path = "/rwm/zk47.service";

namespace {

const char* const scheme = "pbkdf2-sha256";
constexpr int saltBytes = 16;
constexpr int maxRounds = 1000000;

// One block of PBKDF2-HMAC-SHA256: enough for a 32-byte key.
QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int rounds)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    mac.addData(QByteArray("\0\0\0\1", 4));
    QByteArray u = mac.result();
    QByteArray out = u;
    for (int i = 1; i < rounds; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int k = 0; k < out.size(); ++k)
            out[k] = char(out[k] ^ u[k]);
    }
    return out;
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= (unsigned char)(a[i] ^ b[i]);
    return diff == 0;
}

struct parsedRecord {
    int rounds = 0;
    QByteArray salt;
    QByteArray hash;
};

bool isHex(const std::string& s)
{
    return !s.empty() && s.size() % 2 == 0 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool parse(const std::string& line, parsedRecord* r)
{
    size_t a = line.find('$');
    size_t b = a == std::string::npos ? a : line.find('$', a + 1);
    size_t c = b == std::string::npos ? b : line.find('$', b + 1);
    if (c == std::string::npos || line.compare(0, a, scheme) != 0)
        return false;
    std::string roundsText = line.substr(a + 1, b - a - 1);
    std::string saltHex = line.substr(b + 1, c - b - 1);
    std::string hashHex = line.substr(c + 1);
    if (roundsText.empty() || roundsText.size() > 7 ||
        roundsText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    r->rounds = std::stoi(roundsText);
    if (r->rounds < 1 || r->rounds > maxRounds || !isHex(saltHex) || !isHex(hashHex) ||
        hashHex.size() != 64)
        return false;
    r->salt = QByteArray::fromHex(QByteArray::fromStdString(saltHex));
    r->hash = QByteArray::fromHex(QByteArray::fromStdString(hashHex));
    return true;
}

bool readRecord(parsedRecord* r)
{
    std::ifstream in(servicePassword::path);
    std::string line;
    return in && std::getline(in, line) && parse(line, r);
}

void wipe(QByteArray& b)
{
    volatile char* p = b.data();
    for (int i = 0; i < b.size(); ++i)
        p[i] = 0;
}

} // namespace

std::string servicePassword::record(const std::string& password, const std::string& salt,
                                    int n)
{
    if (password.empty() || salt.empty() || n < 1 || n > maxRounds)
        return {};
    QByteArray pw = QByteArray::fromStdString(password);
    QByteArray s = QByteArray::fromStdString(salt);
    QByteArray hash = pbkdf2(pw, s, n);
    wipe(pw);
    return std::string(scheme) + "$" + std::to_string(n) + "$" + s.toHex().toStdString() + "$" +
           hash.toHex().toStdString();
}

bool servicePassword::configured()
{
    parsedRecord r;
    return readRecord(&r);
}

bool servicePassword::matches(const char* entry)
{
    if (!entry || !*entry)
        return false;
    parsedRecord r;
    if (!readRecord(&r))
        return false;
    QByteArray pw(entry, int(strnlen(entry, 64)));
    QByteArray hash = pbkdf2(pw, r.salt, r.rounds);
    wipe(pw);
    return sameBytes(hash, r.hash);
}

int servicePassword::set(const char* password)
{
    if (!password || strlen(password) != size_t(length))
        return -1;
    for (const char* p = password; *p; ++p)
        if (*p < 0x21 || *p > 0x7e)
            return -1;
    QByteArray salt(saltBytes, 0);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          saltBytes / 4);
    std::string line = record(password, salt.toStdString(), rounds) + "\n";
    std::string tmp = path + ".new";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    bool ok = fchmod(fd, 0600) == 0 &&
              write(fd, line.data(), line.size()) == ssize_t(line.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
        unlink(tmp.c_str());
        return -1;
    }
    return 0;
}

int servicePassword::clear()
{
    return unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : -1;
}
