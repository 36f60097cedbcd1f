/*
 * Builds engine link bytes. Each frame is a little-endian type word, then a little-endian length
 * word that includes the header, then the payload.
 */
#include "linkBytes.h"

#include "core/linkFrame.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace linkBytes {

std::string le32(uint32_t v)
{
    std::string s(4, 0);
    // Byte i takes bits 8i to 8i+7, so 0x01020304 gives the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        s[size_t(i)] = char(v >> (8 * i));
    return s;
}

std::string frame(uint32_t type, const std::string& payload)
{
    return le32(type) + le32(uint32_t(linkFrame::headerSize + payload.size())) + payload;
}

std::string textFrame(const std::string& text)
{
    // The NUL is part of the payload, so the length word counts it.
    return frame(linkFrame::textType, text + std::string(1, '\0'));
}

int listenOn(int port)
{
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    int one = 1;
    // Address reuse lets a port that a previous test has just closed be bound again at once.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 16) != 0) {
        close(s);
        return -1;
    }
    return s;
}

} // namespace linkBytes
