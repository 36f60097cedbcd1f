// A minimal VNC viewer for tests: it looks at a program that runs on Qt's
// VNC platform (QT_QPA_PLATFORM=vnc:size=800x480:port=N) the way a person
// with a viewer would, and hands over the whole screen as a picture.
// Protocol 3.3 without authentication, raw encoding, the server's own
// pixel format; the pointer shape travels apart from the picture.
#pragma once

#include <QImage>
#include <string>

class vncView {
public:
    vncView() = default;
    ~vncView();
    vncView(const vncView&) = delete;
    vncView& operator=(const vncView&) = delete;

    // Connects to 127.0.0.1:port, retrying until a server answers and the
    // handshake is done; false (with why()) after timeoutMs.
    bool connect(int port, int timeoutMs);

    // The whole screen as it is now; a null image (with why()) when no
    // picture came within timeoutMs.
    QImage grab(int timeoutMs);

    const std::string& why() const { return error; }

private:
    bool handshake(int timeoutMs);
    bool readFully(void* to, size_t n, int timeoutMs);
    bool skip(size_t n, int timeoutMs);
    bool sendAll(const void* from, size_t n);
    bool fail(const std::string& what);
    void close();

    int fd = -1;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    bool bigEndian = false;
    unsigned redMax = 0, greenMax = 0, blueMax = 0;
    int redShift = 0, greenShift = 0, blueShift = 0;
    std::string error;
};
