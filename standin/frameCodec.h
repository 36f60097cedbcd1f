// Frames of the engine's TCP link, as the engine sees them.
//
// Every frame starts with two little-endian 32-bit words: its type and its
// total length, this 8-byte header included. The panel sends text frames of
// 136 bytes; the engine sends text frames (type 1027, text from byte 8),
// long-header text frames (type 0, text from byte 16) and analyser frames
// (type 8201). A frame is 8 to 2048 bytes long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

constexpr uint32_t textFrame = 1027;
constexpr uint32_t longTextFrame = 0;
constexpr uint32_t rtaFrame = 8201;
constexpr size_t minFrame = 8;
constexpr size_t maxFrame = 2048;

// One frame taken off the link: its type and, for the two text types, its
// text (up to the first NUL or the end of the frame).
struct linkFrame {
    uint32_t type = 0;
    uint32_t length = 0;
    std::string text;
    bool isText() const { return type == textFrame || type == longTextFrame; }
};

class frameCodec {
public:
    // Text frame: header, text, NUL. Text beyond what fits in the largest
    // frame is cut.
    static std::string encodeText(const std::string& text);
    // Long-header text frame: header, 8 bytes of zero, text, NUL.
    static std::string encodeLongText(const std::string& text);
    // Analyser frame carrying the band levels as little-endian words.
    static std::string encodeRta(const int32_t* bands, size_t count);
    // The panel's fixed frame: 136 bytes, at most 127 characters of text.
    static std::string encodePanelText(const std::string& text);

    // Takes bytes as they come off the socket and appends every frame that
    // is complete to out. Returns false on a framing error (a length below 8
    // or above 2048); the stream cannot be trusted after that and the
    // codec keeps refusing until reset().
    bool feed(const char* data, size_t n, std::vector<linkFrame>& out);
    void reset();
    size_t pending() const { return buf.size(); }

private:
    static std::string header(uint32_t type, size_t length);
    static linkFrame decode(const std::string& frame);
    std::string buf;
    bool broken = false;
};

} // namespace standin
