// Assembly of the engine's inbound frames from the byte stream of the link.
// It knows nothing of sockets, so any byte sequence can be fed to it.
//
// A frame is a little-endian header (u32 type, u32 total length including
// the 8-byte header) followed by its payload; 8 to 2048 bytes in all.
#pragma once

#include "linkFrame.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct inboundFrame {
    uint32_t type;
    const char* bytes;   // the whole frame, header included
    int length;
};

class frameAssembler {
public:
    static constexpr uint32_t textFrame = linkFrame::textType;
    static constexpr uint32_t longTextFrame = linkFrame::longTextType;
    static constexpr uint32_t rtaFrame = linkFrame::rtaType;
    static constexpr int minLength = linkFrame::minLength;
    static constexpr int maxLength = linkFrame::maxLength;

    using frameSink = std::function<void(const inboundFrame&)>;

    // Takes bytes in stream order and hands each complete frame to the sink
    // before looking at the next byte. Returns false at a framing error
    // (length below 8 or above 2048): the assembly is reset and the bytes
    // after the bad header are not looked at.
    bool feed(const char* data, size_t n, const frameSink& sink);

    // Drops a partly assembled frame (the link was closed or replaced).
    void reset();

    // True while a frame is partly assembled.
    bool midFrame() const { return frameCount != 0; }

    // The command text of a text frame (types 1027 and 0): from its text
    // offset to its first NUL or the end of the frame. False for other types.
    static bool text(const inboundFrame& frame, std::string* out);

private:
    char rxBuf[maxLength];
    int pendingLength = 0;
    int frameCount = 0;
    uint32_t frameType = 0;
};
