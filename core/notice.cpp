/*
 * Each helper finds a setting's field at its catalogue offset from cf, keeps the written value
 * within the entry's range, and then sends the notice text through ipc, or through net for
 * sendOnLink; a null ipc or net gives -1.
 */
#include "core/notice.h"

#include "core/sharedBlock.h"
#include "core/util.h"
#include "core/zkIpc.h"
#include "core/zkNet.h"
#include "core/zk.h"

#include <climits>
#include <cstring>

namespace notices {

int send(const std::string& text)
{
    return ipc ? ipc->send(text) : -1;
}

int send(const notice& n)
{
    return send(std::string(n.text));
}

int sendOnLink(const notice& n)
{
    return net ? net->send(n.text) : -1;
}

int set(const notice& n, int value)
{
    return send(std::string(n.text) + " " + std::to_string(value));
}

int set(const notice& n, const std::string& value)
{
    return send(std::string(n.text) + " " + value);
}

int32_t* field(const notice& n, int index)
{
    if (!cf || n.offset == notice::noField || index < 0 || index >= n.count())
        return nullptr;
    // The index counts 32-bit elements, so index 3 of a field at offset 40 is byte 52.
    return reinterpret_cast<int32_t*>(reinterpret_cast<char*>(cf) + n.offset) + index;
}

char* textField(const notice& n)
{
    if (!cf || n.offset == notice::noField || n.size == 0)
        return nullptr;
    return reinterpret_cast<char*>(cf) + n.offset;
}

int value(const notice& n, int index)
{
    const int32_t* f = field(n, index);
    return f ? n.clamp(*f) : 0;
}

int commit(const notice& n, int value, int index)
{
    int32_t* f = field(n, index);
    if (!f)
        return -1;
    *f = n.clamp(value);
    return send(n);
}

int commitText(const notice& n, const char* text)
{
    char* f = textField(n);
    if (!f)
        return -1;
    strnncpy(f, text ? text : "", int(n.size) - 1);
    return send(n);
}

int stepValue(const notice& n, int delta, sendWhen when, int index)
{
    int32_t* f = field(n, index);
    if (!f)
        return 0;
    const long long next = (long long)*f + (long long)delta * n.step;
    // The sum is taken in 64 bits and pinned to the int range before the clamp, so stepping an
    // unbounded entry up from INT_MAX leaves it at INT_MAX.
    const int v = n.clamp(next > INT_MAX ? INT_MAX : next < INT_MIN ? INT_MIN : int(next));
    const int changed = v != *f;
    *f = v;
    // The result is whether the value changed, not whether the send worked.
    if (changed || when == sendWhen::always)
        send(n);
    return changed;
}

} // namespace notices
