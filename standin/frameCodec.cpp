/*
 * Builds and splits the link's frames. Each frame starts with two little-endian 32-bit words, its
 * type and its whole length in bytes. Text frames carry a NUL-terminated text after an 8-byte
 * header, or a 16-byte one for the long form; analyser frames carry one word per band. feed
 * gathers stream bytes and hands out each whole frame, keeping a partial one for the next call; a
 * length outside minFrame..maxFrame marks the codec broken, and every later feed fails until
 * reset.
 */
#include "frameCodec.h"

#include <algorithm>
#include <cstring>

namespace standin {

namespace {

void putWord(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(char((v >> (8 * i)) & 0xff));
}

uint32_t getWord(const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(s[at + i])) << (8 * i);
    return v;
}

std::string textFrameOf(uint32_t type, size_t textAt, const std::string& text)
{
    // Cut to what fits with its NUL within maxFrame, then at any embedded NUL; encodeText("hi")
    // gives length 8+2+1 = 11.
    size_t n = std::min(text.size(), maxFrame - textAt - 1);
    n = std::min(n, strnlen(text.c_str(), n));
    std::string f;
    putWord(f, type);
    putWord(f, uint32_t(textAt + n + 1));
    // For the long form this pads eight zero bytes after the two header words.
    f.resize(textAt, 0);
    f.append(text, 0, n);
    f.push_back(0);
    return f;
}

} // namespace

std::string frameCodec::header(uint32_t type, size_t length)
{
    std::string h;
    putWord(h, type);
    putWord(h, uint32_t(length));
    return h;
}

std::string frameCodec::encodeText(const std::string& text)
{
    return textFrameOf(textFrame, 8, text);
}

std::string frameCodec::encodeLongText(const std::string& text)
{
    return textFrameOf(longTextFrame, 16, text);
}

std::string frameCodec::encodeRta(const int32_t* bands, size_t count)
{
    // The count is capped so the frame fits maxFrame; the rta command's 31 bands give 8+124 = 132
    // bytes.
    count = std::min(count, (maxFrame - 8) / 4);
    std::string f = header(rtaFrame, 8 + 4 * count);
    for (size_t i = 0; i < count; ++i)
        putWord(f, uint32_t(bands[i]));
    return f;
}

std::string frameCodec::encodePanelText(const std::string& text)
{
    // Always 136 bytes: at most 127 text characters, the rest zero, so the text stays
    // NUL-terminated.
    std::string f = header(textFrame, 136);
    f.append(text, 0, std::min<size_t>(127, strnlen(text.c_str(), 127)));
    f.resize(136, 0);
    return f;
}

linkFrame frameCodec::decode(const std::string& frame)
{
    linkFrame f;
    f.type = getWord(frame, 0);
    f.length = uint32_t(frame.size());
    // Only the two text types carry text; any other type leaves it empty.
    size_t textAt = f.type == textFrame ? 8 : f.type == longTextFrame ? 16 : frame.size();
    if (textAt < frame.size()) {
        const char* p = frame.data() + textAt;
        f.text.assign(p, strnlen(p, frame.size() - textAt));
    }
    return f;
}

bool frameCodec::feed(const char* data, size_t n, std::vector<linkFrame>& out)
{
    if (broken)
        return false;
    buf.append(data, n);
    size_t at = 0;
    while (buf.size() - at >= minFrame) {
        uint32_t length = getWord(buf, at + 4);
        // A length below the header size could never advance the loop, and one above maxFrame
        // could never be met, so either is taken as a broken stream.
        if (length < minFrame || length > maxFrame) {
            broken = true;
            buf.clear();
            return false;
        }
        // An incomplete frame stays in buf, and the next feed resumes at its header.
        if (buf.size() - at < length)
            break;
        out.push_back(decode(buf.substr(at, length)));
        at += length;
    }
    buf.erase(0, at);
    return true;
}

void frameCodec::reset()
{
    buf.clear();
    broken = false;
}

} // namespace standin
