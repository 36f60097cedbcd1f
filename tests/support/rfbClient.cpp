/*
 * A small RFB client for tests. open() connects on the loopback address, agrees on a version and
 * the no-authentication type, and keeps the server's size and pixel format. picture() asks for a
 * full raw update and converts it into an RGB32 image. On the way it passes over bells, cut text,
 * colour maps and pointer shapes. Every read goes through readAll, which waits with poll for each
 * chunk, so a silent server makes a step return false.
 */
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
#include <vector>

namespace {

constexpr int readTimeoutMs = 10000;
// RFB security type None, the only type this client accepts.
constexpr uint32_t securityNone = 1;
// Server messages, and the encodings a picture is asked in.
constexpr uint8_t messageUpdate = 0, messageColourMap = 1, messageBell = 2, messageCutText = 3;
// The cursor pseudo-encoding lets the server send the pointer's shape apart from the pixels.
constexpr int32_t encodingRaw = 0, encodingCursor = -239;

// Protocol integers are big-endian: bytes 01 02 03 04 read as 0x01020304.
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

} // namespace

int rfbClient::connectLoopback(int port)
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

rfbClient::~rfbClient()
{
    if (fd >= 0)
        close(fd);
}

bool rfbClient::open(int port, int timeoutMs, std::string* why)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Retries every 50 ms until the deadline, so a test can start the server and connect right
    // away.
    while ((fd = connectLoopback(port)) < 0) {
        if (std::chrono::steady_clock::now() > end) {
            *why = "nobody listens on port " + std::to_string(port);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (handshake(why))
        return true;
    // After a failed handshake fd is -1 again, so writeAll and picture refuse and the destructor
    // closes nothing.
    close(fd);
    fd = -1;
    return false;
}

bool rfbClient::handshake(std::string* why)
{
    // Thirteen bytes keep the twelve-byte greeting zero-terminated for strncmp and atoi.
    char version[13] = {};
    if (!readAll(version, 12, readTimeoutMs) || strncmp(version, "RFB 003.", 8) != 0)
        return *why = "no RFB greeting", false;
    const int minor = atoi(version + 8);
    // Answer with the server's own version, at most 3.8.
    const int used = minor >= 8 ? 8 : minor >= 7 ? 7 : 3;
    char answer[13];
    // %03d pads to three digits, so the answer is twelve bytes with its newline, as "RFB
    // 003.007\n".
    snprintf(answer, sizeof answer, "RFB 003.%03d\n", used);
    if (!writeAll(answer, 12))
        return *why = "cannot send the version", false;

    uint8_t word[4];
    // In 3.3 the server names the type as one 32-bit word; from 3.7 on it lists types and the
    // client picks one.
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
        // Only 3.8 sends a security result for None, and zero means accepted.
        if (used == 8 && (!readAll(word, 4, readTimeoutMs) || be32(word) != 0))
            return *why = "the server refused the security type", false;
    }

    // ClientInit: 1 asks to share the desktop with other clients.
    const uint8_t shared = 1;
    if (!writeAll(&shared, 1))
        return *why = "cannot send ClientInit", false;
    // ServerInit: width and height, the pixel format from byte 4, and the name length at byte 20.
    uint8_t init[24];
    if (!readAll(init, sizeof init, readTimeoutMs))
        return *why = "no ServerInit", false;
    fbWidth = be16(init);
    fbHeight = be16(init + 2);
    memcpy(pixelFormat, init + 4, sizeof pixelFormat);
    const uint32_t nameLength = be32(init + 20);
    // A length over the cap is refused before the string is sized from it.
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
    // KeyEvent: type 4, the down flag, two zero padding bytes, then the keysym.
    uint8_t m[8] = {4, uint8_t(down ? 1 : 0)};
    putBe32(m + 4, keysym);
    return writeAll(m, sizeof m);
}

// Qt's server sends no pixels before the client has named a pixel format:
// the viewer names the server's own. Raw pictures, and the pointer's shape
// apart so that it is not drawn into them.
bool rfbClient::askForPictures()
{
    // SetPixelFormat: type 0 and three padding bytes, then the format the server announced.
    uint8_t format[20] = {0};
    memcpy(format + 4, pixelFormat, sizeof pixelFormat);
    // SetEncodings: type 2, padding, a count of 2, then both encodings.
    uint8_t encodings[12] = {2};
    putBe16(encodings + 2, 2);
    putBe32(encodings + 4, uint32_t(encodingRaw));
    putBe32(encodings + 8, uint32_t(encodingCursor));
    return picturesAsked = writeAll(format, sizeof format) && writeAll(encodings, sizeof encodings);
}

QImage rfbClient::picture(int timeoutMs, std::string* why)
{
    // Pixel format layout: bits per pixel at 0, big-endian flag at 2, true-colour flag at 3,
    // channel maxima at 4 to 9 and their shifts at 10 to 12.
    const uint8_t* pf = pixelFormat;
    const int bytesPerPixel = pf[0] / 8;
    const bool bigEndian = pf[2] != 0;
    const unsigned maxes[3] = {be16(pf + 4), be16(pf + 6), be16(pf + 8)};
    const int shifts[3] = {pf[10], pf[11], pf[12]};
    if (fd < 0)
        return *why = "not connected", QImage();
    if ((bytesPerPixel != 1 && bytesPerPixel != 2 && bytesPerPixel != 4) || pf[3] == 0)
        return *why = "no true-colour pixel format of 8, 16 or 32 bits", QImage();
    if (!picturesAsked && !askForPictures())
        return *why = "cannot ask for pictures", QImage();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The time left until one shared deadline; at zero, poll returns at once and the read fails.
    auto left = [&] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now()).count();
        return ms > 0 ? int(ms) : 0;
    };
    QImage image(fbWidth, fbHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    std::vector<uint8_t> row;
    // A full (not incremental) request is answered by one update; the
    // server may send the pointer's shape first, then it is asked again.
    for (;;) {
        // FramebufferUpdateRequest: type 3, not incremental, origin 0,0, full width and height.
        uint8_t request[10] = {3, 0};
        putBe16(request + 6, fbWidth);
        putBe16(request + 8, fbHeight);
        if (!writeAll(request, sizeof request))
            return *why = "cannot ask for a picture", QImage();
        uint8_t type = 0;
        for (;;) {
            uint8_t head[7];
            if (!readAll(&type, 1, left()))
                return *why = "no picture in time", QImage();
            if (type == messageUpdate)
                break;
            if (type == messageBell)
                continue;
            const bool cutText = type == messageCutText, colourMap = type == messageColourMap;
            if (!cutText && !colourMap)
                return *why = "unknown message " + std::to_string(type), QImage();
            // Cut text carries three padding bytes and a length; a colour map carries a padding
            // byte, a first index and a count of 6-byte entries, so 16 colours skip 96 bytes.
            if (!readAll(head, cutText ? 7 : 5, left()) ||
                !skip(cutText ? be32(head + 3) : size_t(be16(head + 3)) * 6, left()))
                return *why = "the server stopped in a message", QImage();
        }
        uint8_t head[3];
        if (!readAll(head, sizeof head, left()))
            return *why = "the server stopped in an update", QImage();
        bool pixels = false;
        for (unsigned r = be16(head + 1); r > 0; --r) {
            uint8_t rect[12];
            if (!readAll(rect, sizeof rect, left()))
                return *why = "the server stopped in an update", QImage();
            const int x = be16(rect), y = be16(rect + 2), w = be16(rect + 4), h = be16(rect + 6);
            const int32_t encoding = int32_t(be32(rect + 8));
            const size_t rowBytes = size_t(w) * size_t(bytesPerPixel);
            if (encoding == encodingCursor) {
                // A pointer shape is w×h pixels plus a mask of whole bytes per row: 10 by 4 at 4
                // bytes per pixel skips 160 + 8 bytes.
                if (!skip(rowBytes * size_t(h) + size_t((w + 7) / 8) * size_t(h), left()))
                    return *why = "the server stopped in the pointer's shape", QImage();
                continue;
            }
            if (encoding != encodingRaw)
                return *why = "unasked encoding " + std::to_string(encoding), QImage();
            // Checked before any scanline is written, so every write lands inside the image.
            if (x + w > fbWidth || y + h > fbHeight)
                return *why = "a rectangle outside the screen", QImage();
            pixels = true;
            row.resize(rowBytes);
            for (int line = 0; line < h; ++line) {
                if (!readAll(row.data(), rowBytes, left()))
                    return *why = "the server stopped in a rectangle", QImage();
                auto* out = reinterpret_cast<QRgb*>(image.scanLine(y + line)) + x;
                for (int i = 0; i < w; ++i) {
                    const uint8_t* p = row.data() + size_t(i) * size_t(bytesPerPixel);
                    uint32_t v = 0;
                    // Assembles the value in the server's byte order: little-endian bytes 34 12
                    // give 0x1234.
                    for (int b = 0; b < bytesPerPixel; ++b)
                        v = v << 8 | p[bigEndian ? b : bytesPerPixel - 1 - b];
                    int rgb[3];
                    for (int c = 0; c < 3; ++c)
                        rgb[c] = maxes[c] ? int((v >> shifts[c] & maxes[c]) * 255 / maxes[c]) : 0;
                    out[i] = qRgb(rgb[0], rgb[1], rgb[2]);
                }
            }
        }
        // An update holding only the pointer's shape loops back to request again.
        if (pixels)
            return image;
    }
}

bool rfbClient::skip(size_t n, int timeoutMs)
{
    uint8_t buf[4096];
    while (n > 0) {
        // A 10000-byte skip takes three reads: 4096, 4096 and 1808 bytes.
        const size_t part = n < sizeof buf ? n : sizeof buf;
        if (!readAll(buf, part, timeoutMs))
            return false;
        n -= part;
    }
    return true;
}

bool rfbClient::readAll(void* buf, size_t n, int timeoutMs)
{
    auto* p = static_cast<uint8_t*>(buf);
    while (n > 0) {
        pollfd pfd{fd, POLLIN, 0};
        // Each chunk gets the full timeout again, so timeoutMs bounds the silence between chunks,
        // not the whole read.
        int r = poll(&pfd, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        ssize_t got = read(fd, p, n);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 means the server closed the connection.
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
        // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE.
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
