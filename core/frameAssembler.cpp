/*
 * Rebuilds frames from link bytes that may arrive in any split. feed copies bytes into rxBuf,
 * first exactly up to the 8-byte header, then, once the header's length passes its check, up to
 * that length. Each finished frame goes to the sink, and text pulls the command text out of a text
 * frame.
 */
#include "frameAssembler.h"

#include <cstring>

namespace {

uint32_t le32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

} // namespace

void frameAssembler::reset()
{
    pendingLength = 0;
    frameCount = 0;
    frameType = 0;
}

bool frameAssembler::feed(const char* data, size_t n, const frameSink& sink)
{
    size_t pos = 0;
    while (pos < n) {
        // Until the header is in, take only what completes it; then take
        // what completes the frame.
        int want = frameCount < minLength ? minLength - frameCount : pendingLength - frameCount;
        // Example: pieces of 3 and 10 bytes, with a header length of 12. The 3 bytes are taken,
        // then 5 to finish the header, then 4 to finish the frame; the last byte starts the next
        // header.
        size_t take = std::min(n - pos, size_t(want));
        memcpy(rxBuf + frameCount, data + pos, take);
        frameCount += int(take);
        pos += take;
        if (frameCount == minLength && pendingLength == 0) {
            frameType = le32(rxBuf);
            uint32_t length = le32(rxBuf + 4);
            if (length < uint32_t(minLength) || length > uint32_t(maxLength)) {
                reset();
                return false;
            }
            pendingLength = int(length);
        }
        if (pendingLength != 0 && frameCount == pendingLength) {
            // bytes points into rxBuf, which the next bytes fed overwrite, so the sink must copy
            // anything it keeps.
            inboundFrame frame{frameType, rxBuf, frameCount};
            reset();
            if (sink)
                sink(frame);
        }
    }
    return true;
}

bool frameAssembler::text(const inboundFrame& frame, std::string* out)
{
    int start;
    if (frame.type == textFrame)
        start = 8;
    else if (frame.type == longTextFrame)
        start = 16;
    else
        return false;
    out->clear();
    // A frame no longer than its text offset yields an empty text but still returns true.
    if (frame.length > start) {
        const char* begin = frame.bytes + start;
        const void* nul = memchr(begin, 0, size_t(frame.length - start));
        size_t len = nul ? size_t(static_cast<const char*>(nul) - begin) : size_t(frame.length - start);
        out->assign(begin, len);
    }
    return true;
}
