// The frames of the engine link, as both ends write them: a little-endian
// header (u32 type, u32 total length counting the header) and the payload.
// One place for the link, its benchmark and the test helpers.
#pragma once

#include <cstdint>

namespace linkFrame {

// Frame types.
constexpr uint32_t textType = 1027;     // text from byte 8, NUL-terminated
constexpr uint32_t longTextType = 0;    // text after an 8-byte tag
constexpr uint32_t rtaType = 8201;      // analyser data

constexpr int headerSize = 8;
// Inbound frames are 8 to 2048 bytes long, header included.
constexpr int minLength = headerSize;
constexpr int maxLength = 2048;

// The panel's outbound frame: always 136 bytes, a text of at most 127
// characters and its NUL in the 128 bytes after the header.
constexpr int panelFrameSize = 136;
constexpr int panelTextSize = panelFrameSize - headerSize;

} // namespace linkFrame
