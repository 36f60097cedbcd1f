/*
 * Speaks the client side of RFB 3.3 over a loopback TCP socket. connect retries until the port
 * accepts, then handshake settles version 3.3 without authentication, reads the screen size and
 * pixel format into the members and sends back that same format and an encoding list of raw plus
 * the cursor pseudo-encoding; grab relies on those members. grab asks for a full update and turns
 * raw rectangles into an RGB32 image, reading past other messages. Every read goes through
 * readFully or skip with a deadline, and every error through fail, which records why() and closes
 * the socket, so a failed viewer must connect again.
 */
#include "vncView.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using steady = std::chrono::steady_clock;

// Server to client messages and the encodings this viewer asks for.
constexpr uint8_t msgUpdate = 0, msgColourMap = 1, msgBell = 2, msgCutText = 3;
// -239 is the RFB Cursor pseudo-encoding: such a rectangle carries the pointer's pixels and mask,
// not screen content.
constexpr int32_t encRaw = 0, encCursor = -239;

// Clamped at 0 so poll returns at once when time is up; a negative timeout would make poll wait
// forever.
int msLeft(steady::time_point end)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - steady::now()).count();
    return left > 0 ? int(left) : 0;
}

uint16_t be16(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void put16(uint8_t* p, unsigned v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (24 - 8 * i));
}

// One channel scaled to 0..255.
int channel(uint32_t pixel, int shift, unsigned max)
{
    // A zero max yields 0 instead of dividing by zero. Example: a 5-bit red (max 31) whose field
    // reads 16 gives 16 * 255 / 31 = 131.
    return max ? int((pixel >> shift & max) * 255 / max) : 0;
}

} // namespace

vncView::~vncView()
{
    close();
}

void vncView::close()
{
    if (fd >= 0)
        ::close(fd);
    // Leaving fd at -1 makes close safe to repeat and makes grab report "not connected".
    fd = -1;
}

bool vncView::fail(const std::string& what)
{
    error = what;
    close();
    return false;
}

bool vncView::connect(int port, int timeoutMs)
{
    // One deadline covers all retries and the handshake that follows.
    const auto end = steady::now() + std::chrono::milliseconds(timeoutMs);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (;;) {
        // A socket whose connect failed is not reused; each attempt opens a new one.
        close();
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return fail(std::string("socket: ") + strerror(errno));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
            return handshake(msLeft(end));
        // errno is saved because msLeft and later calls may change it before strerror reads it.
        const int err = errno;
        // Only a refused connection is retried; any other error ends at once.
        if (err != ECONNREFUSED || msLeft(end) == 0)
            return fail("no VNC server on port " + std::to_string(port) + ": " + strerror(err));
        // Nobody listens yet: the program is still starting.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool vncView::handshake(int timeoutMs)
{
    const auto end = steady::now() + std::chrono::milliseconds(timeoutMs);
    // The server's version greeting is always 12 bytes, "RFB xxx.yyy\n".
    char version[12];
    if (!readFully(version, sizeof version, msLeft(end)))
        return false;
    if (memcmp(version, "RFB 003.", 8) != 0)
        return fail("not a VNC server: " + std::string(version, sizeof version));
    // Whatever version the server offers, 3.3 is answered, where the server alone picks the
    // security type and sends it as one 32-bit word.
    if (!sendAll("RFB 003.003\n", 12))
        return false;
    uint8_t security[4];
    if (!readFully(security, sizeof security, msLeft(end)))
        return false;
    // Type 1 means no authentication; every other value is refused.
    if (be32(security) != 1)
        return fail("the server asks for authentication (" + std::to_string(be32(security)) + ")");
    // A shared flag of 1 asks the server to keep any other viewers connected.
    const uint8_t shared = 1;
    if (!sendAll(&shared, 1))
        return false;
    // ServerInit: 2 bytes width, 2 height, 16 of pixel format, 4 of name length.
    uint8_t init[24];
    if (!readFully(init, sizeof init, msLeft(end)))
        return false;
    width = be16(init);
    height = be16(init + 2);
    const uint8_t* pf = init + 4;
    // Bits per pixel to bytes: 32 gives 4, 16 gives 2.
    bytesPerPixel = pf[0] / 8;
    bigEndian = pf[2] != 0;
    redMax = be16(pf + 4);
    greenMax = be16(pf + 6);
    blueMax = be16(pf + 8);
    redShift = pf[10];
    greenShift = pf[11];
    blueShift = pf[12];
    // The name must be read off the stream even though it is not kept, or the next read would
    // start inside it.
    if (!skip(be32(init + 20), msLeft(end)))   // the desktop's name
        return false;
    // The limits bound the QImage that grab allocates.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return fail("odd screen size " + std::to_string(width) + "x" + std::to_string(height));
    if (bytesPerPixel != 1 && bytesPerPixel != 2 && bytesPerPixel != 4)
        return fail("odd pixel size " + std::to_string(pf[0]));
    // Byte 3 is the true-colour flag; without it pixels are colour-map indexes, which channel
    // cannot convert.
    if (pf[3] == 0)
        return fail("the server has no true colour");
    // Qt's server sends no pixels before the client has named a pixel
    // format: the viewer names the server's own.
    uint8_t format[20] = {0};
    // SetPixelFormat: type 0 and three padding bytes (all zero from the initialiser), then the
    // 16-byte format as received.
    memcpy(format + 4, pf, 16);
    if (!sendAll(format, sizeof format))
        return false;
    // Raw pictures; the pointer's shape apart, so that it is not drawn into
    // the picture.
    uint8_t encodings[12] = {2, 0};
    put16(encodings + 2, 2);
    put32(encodings + 4, uint32_t(encRaw));
    put32(encodings + 8, uint32_t(encCursor));
    return sendAll(encodings, sizeof encodings);
}

QImage vncView::grab(int timeoutMs)
{
    if (fd < 0) {
        error = "not connected";
        return {};
    }
    const auto end = steady::now() + std::chrono::milliseconds(timeoutMs);
    // Black fill covers any area no rectangle reaches.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    std::vector<uint8_t> row;
    // A full (not incremental) request is answered by one update; the
    // server may answer with the pointer's shape first, then ask again.
    for (;;) {
        // FramebufferUpdateRequest with incremental 0 (left zero) and x = y = 0, asking for the
        // whole screen.
        uint8_t request[10] = {3, 0};
        put16(request + 6, unsigned(width));
        put16(request + 8, unsigned(height));
        if (!sendAll(request, sizeof request))
            return {};
        bool picture = false;
        uint8_t type;
        for (;;) {
            if (!readFully(&type, 1, msLeft(end)))
                return {};
            if (type == msgUpdate)
                break;
            // Sized for the longest header read below, the cut text's 3 padding bytes and 4-byte
            // length.
            uint8_t head[7];
            if (type == msgBell)
                continue;
            if (type == msgCutText) {
                if (!readFully(head, 7, msLeft(end)) || !skip(be32(head + 3), msLeft(end)))
                    return {};
                continue;
            }
            if (type == msgColourMap) {
                // Colour map: padding, first colour (2), count (2), then 6 bytes per colour.
                if (!readFully(head, 5, msLeft(end)) || !skip(size_t(be16(head + 3)) * 6, msLeft(end)))
                    return {};
                continue;
            }
            fail("unknown message " + std::to_string(type));
            return {};
        }
        // Update header: one padding byte, then the 16-bit rectangle count.
        uint8_t head[3];
        if (!readFully(head, sizeof head, msLeft(end)))
            return {};
        for (unsigned r = be16(head + 1); r > 0; --r) {
            uint8_t rect[12];
            if (!readFully(rect, sizeof rect, msLeft(end)))
                return {};
            const int x = be16(rect), y = be16(rect + 2), w = be16(rect + 4), h = be16(rect + 6);
            const int32_t encoding = int32_t(be32(rect + 8));
            const size_t rowBytes = size_t(w) * size_t(bytesPerPixel);
            if (encoding == encCursor) {
                // A cursor rectangle holds w*h pixels, then a mask of (w+7)/8 bytes per row; 16x16
                // at 4 bytes per pixel skips 1024 + 32 = 1056 bytes.
                if (!skip(rowBytes * size_t(h) + size_t((w + 7) / 8) * size_t(h), msLeft(end)))
                    return {};
                continue;
            }
            if (encoding != encRaw) {
                fail("unasked encoding " + std::to_string(encoding));
                return {};
            }
            // Checked before any scanline is written, so an oversized rectangle cannot write past
            // the image.
            if (x + w > width || y + h > height) {
                fail("rectangle outside the screen");
                return {};
            }
            // Only a raw rectangle counts, so an update holding only the cursor or no rectangles
            // leads to a new request.
            picture = true;
            row.resize(rowBytes);
            for (int line = 0; line < h; ++line) {
                if (!readFully(row.data(), rowBytes, msLeft(end)))
                    return {};
                auto* out = reinterpret_cast<QRgb*>(image.scanLine(y + line)) + x;
                for (int i = 0; i < w; ++i) {
                    const uint8_t* p = row.data() + size_t(i) * size_t(bytesPerPixel);
                    uint32_t v = 0;
                    // Little endian reads the bytes back to front: 4 bytes 11 22 33 44 make v =
                    // 0x44332211.
                    for (int b = 0; b < bytesPerPixel; ++b)
                        v |= uint32_t(p[bigEndian ? b : bytesPerPixel - 1 - b]) << (8 * (bytesPerPixel - 1 - b));
                    out[i] = qRgb(channel(v, redShift, redMax), channel(v, greenShift, greenMax),
                                  channel(v, blueShift, blueMax));
                }
            }
        }
        if (picture)
            return image;
    }
}

bool vncView::readFully(void* to, size_t n, int timeoutMs)
{
    const auto end = steady::now() + std::chrono::milliseconds(timeoutMs);
    auto* p = static_cast<uint8_t*>(to);
    while (n > 0) {
        pollfd pfd = {fd, POLLIN, 0};
        // The wait is recomputed from the deadline, so retries after EINTR do not stretch it.
        const int r = poll(&pfd, 1, msLeft(end));
        if (r < 0 && errno == EINTR)
            continue;
        // poll returning 0 means the deadline passed.
        if (r <= 0)
            return fail(r == 0 ? "the VNC server sent nothing in time" : strerror(errno));
        const ssize_t got = recv(fd, p, n, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // recv returning 0 is the server's orderly close.
        if (got <= 0)
            return fail("the VNC server closed the connection");
        p += got;
        n -= size_t(got);
    }
    return true;
}

bool vncView::skip(size_t n, int timeoutMs)
{
    const auto end = steady::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t buf[4096];
    while (n > 0) {
        // Discarding goes through a 4096-byte buffer in chunks, so any length can be skipped.
        const size_t part = n < sizeof buf ? n : sizeof buf;
        if (!readFully(buf, part, msLeft(end)))
            return false;
        n -= part;
    }
    return true;
}

bool vncView::sendAll(const void* from, size_t n)
{
    const auto* p = static_cast<const uint8_t*>(from);
    while (n > 0) {
        // MSG_NOSIGNAL makes a closed peer an EPIPE error instead of a SIGPIPE that would end the
        // test process; sends have no deadline.
        const ssize_t sent = send(fd, p, n, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return fail(std::string("send to the VNC server: ") + strerror(errno));
        p += sent;
        n -= size_t(sent);
    }
    return true;
}
