// A VNC viewer as a test needs it: connects to an RFB server on the
// loopback interface, makes the handshake (protocol 3.3, 3.7 or 3.8, no
// authentication), sends pointer and key events and, when asked, takes a
// picture of the whole screen. Until the first picture it asks for none, so
// the server sends nothing after its greeting.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

class rfbClient {
public:
    // Pointer button mask bits: 1 left, 2 middle, 4 right, 8 and 16 the
    // wheel up and down (each notch a press and a release).
    enum button : uint8_t { left = 1, middle = 2, right = 4, wheelUp = 8, wheelDown = 16 };

    // X keysyms of the keys that turn the knob.
    static constexpr uint32_t keyUp = 0xff52;
    static constexpr uint32_t keyDown = 0xff54;
    static constexpr uint32_t keyPageUp = 0xff55;
    static constexpr uint32_t keyPageDown = 0xff56;

    // A TCP connection to 127.0.0.1:port (no delay on small writes), or -1
    // when nothing listens there.
    static int connectLoopback(int port);

    rfbClient() = default;
    ~rfbClient();
    rfbClient(const rfbClient&) = delete;
    rfbClient& operator=(const rfbClient&) = delete;

    // Connects to 127.0.0.1:port, trying again until the server listens or
    // timeoutMs has passed, and makes the handshake; false with a reason.
    bool open(int port, int timeoutMs, std::string* why);

    // The server's frame buffer size and name from its greeting.
    int width() const { return fbWidth; }
    int height() const { return fbHeight; }
    const std::string& name() const { return serverName; }

    // A PointerEvent: the buttons held (mask of button bits) at (x, y).
    bool pointer(int x, int y, uint8_t buttons);
    // A KeyEvent: the key goes down (down) or up.
    bool key(uint32_t keysym, bool down);
    // Down and up.
    bool press(uint32_t keysym) { return key(keysym, true) && key(keysym, false); }
    // A left-button tap at (x, y).
    bool tap(int x, int y) { return pointer(x, y, left) && pointer(x, y, 0); }

    // The whole screen as it is now, in raw encoding and the server's own
    // pixel format (the pointer's shape comes apart and is not drawn in);
    // a null image with a reason when none came within timeoutMs.
    QImage picture(int timeoutMs, std::string* why);

private:
    bool readAll(void* buf, size_t n, int timeoutMs);
    bool skip(size_t n, int timeoutMs);
    bool writeAll(const void* buf, size_t n);
    bool handshake(std::string* why);
    bool askForPictures();

    int fd = -1;
    int fbWidth = 0;
    int fbHeight = 0;
    std::string serverName;
    uint8_t pixelFormat[16] = {};   // as the server's greeting gave it
    bool picturesAsked = false;
};
