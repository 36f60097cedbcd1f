#include "rfbClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr int readTimeoutMs = 10000;
constexpr uint32_t securityNone = 1;

uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t be16(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

void putBe16(uint8_t* p, int v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

void putBe32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

int connectLoopback(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

} // namespace

rfbClient::~rfbClient()
{
    if (fd >= 0)
        close(fd);
}

bool rfbClient::open(int port, int timeoutMs, std::string* why)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while ((fd = connectLoopback(port)) < 0) {
        if (std::chrono::steady_clock::now() > end) {
            *why = "nobody listens on port " + std::to_string(port);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (handshake(why))
        return true;
    close(fd);
    fd = -1;
    return false;
}

bool rfbClient::handshake(std::string* why)
{
    char version[13] = {};
    if (!readAll(version, 12, readTimeoutMs) || strncmp(version, "RFB 003.", 8) != 0)
        return *why = "no RFB greeting", false;
    const int minor = atoi(version + 8);
    // Answer with the server's own version, at most 3.8.
    const int used = minor >= 8 ? 8 : minor >= 7 ? 7 : 3;
    char answer[13];
    snprintf(answer, sizeof answer, "RFB 003.%03d\n", used);
    if (!writeAll(answer, 12))
        return *why = "cannot send the version", false;

    uint8_t word[4];
    if (used == 3) {
        // The server names the one security type.
        if (!readAll(word, 4, readTimeoutMs) || be32(word) != securityNone)
            return *why = "the server asks for authentication", false;
    } else {
        uint8_t count = 0;
        if (!readAll(&count, 1, readTimeoutMs) || count == 0)
            return *why = "the server offers no security type", false;
        uint8_t types[255];
        if (!readAll(types, count, readTimeoutMs) || !memchr(types, int(securityNone), count))
            return *why = "the server asks for authentication", false;
        const uint8_t choice = securityNone;
        if (!writeAll(&choice, 1))
            return *why = "cannot choose the security type", false;
        if (used == 8 && (!readAll(word, 4, readTimeoutMs) || be32(word) != 0))
            return *why = "the server refused the security type", false;
    }

    const uint8_t shared = 1;
    if (!writeAll(&shared, 1))
        return *why = "cannot send ClientInit", false;
    uint8_t init[24];
    if (!readAll(init, sizeof init, readTimeoutMs))
        return *why = "no ServerInit", false;
    fbWidth = be16(init);
    fbHeight = be16(init + 2);
    const uint32_t nameLength = be32(init + 20);
    if (nameLength > 4096)
        return *why = "server name too long", false;
    serverName.assign(nameLength, '\0');
    if (nameLength && !readAll(serverName.data(), nameLength, readTimeoutMs))
        return *why = "no server name", false;
    return true;
}

bool rfbClient::pointer(int x, int y, uint8_t buttons)
{
    uint8_t m[6] = {5, buttons};
    putBe16(m + 2, x);
    putBe16(m + 4, y);
    return writeAll(m, sizeof m);
}

bool rfbClient::key(uint32_t keysym, bool down)
{
    uint8_t m[8] = {4, uint8_t(down ? 1 : 0)};
    putBe32(m + 4, keysym);
    return writeAll(m, sizeof m);
}

bool rfbClient::readAll(void* buf, size_t n, int timeoutMs)
{
    auto* p = static_cast<uint8_t*>(buf);
    while (n > 0) {
        pollfd pfd{fd, POLLIN, 0};
        int r = poll(&pfd, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        ssize_t got = read(fd, p, n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

bool rfbClient::writeAll(const void* buf, size_t n)
{
    if (fd < 0)
        return false;
    auto* p = static_cast<const uint8_t*>(buf);
    while (n > 0) {
        ssize_t put = send(fd, p, n, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        p += put;
        n -= size_t(put);
    }
    return true;
}
