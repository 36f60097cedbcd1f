// Bytes of the engine link as the engine writes them, and a listener in the
// engine's place, for tests and benchmarks of the link.
#pragma once

#include <cstdint>
#include <string>

namespace linkBytes {

// A little-endian 32-bit word.
std::string le32(uint32_t v);

// A frame of a type with its header; the length word counts the header.
std::string frame(uint32_t type, const std::string& payload);

// A text frame carrying the text and its NUL.
std::string textFrame(const std::string& text);

// A TCP listener on 127.0.0.1:port (address reuse on); -1 on failure.
int listenOn(int port);

} // namespace linkBytes
