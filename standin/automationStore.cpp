/*
 * Reads an automation file, checks it with libxml2 and turns it into an automationContent: one
 * note line for each action element found at any depth, and captions from the Button events
 * directly under top-level events lists. load accepts only the hand-over path. It reads the file
 * whole, parses it and, only when parsing succeeds, writes the same bytes to persistentPath
 * through a temporary file renamed over it. reload reads and parses the persistent file without
 * writing anything. Both reject a file that did not open, is empty or is too large before parsing
 * starts.
 */
#include "automationStore.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace standin {

namespace {

// A file larger than 4 << 20 = 4194304 bytes counts as unreadable; the size is checked after the
// whole file has been read.
constexpr long maxBytes = 4 << 20;

// Only element nodes can match, so text or comment nodes never count as a named child.
bool named(const xmlNode* n, const char* name)
{
    return n->type == XML_ELEMENT_NODE && !strcmp(reinterpret_cast<const char*>(n->name), name);
}

// Only the first direct child with that name counts, so for an event with two id elements the
// first one is used; nullptr when there is none.
const xmlNode* child(const xmlNode* parent, const char* name)
{
    for (const xmlNode* c = parent->children; c; c = c->next)
        if (named(c, name))
            return c;
    return nullptr;
}

// Only the first text child is returned: for <id>1<!--c-->2</id> the result is "1". A null element
// or one without text gives an empty string, which lets childText pass a missing child straight
// through.
std::string text(const xmlNode* element)
{
    for (const xmlNode* t = element ? element->children : nullptr; t; t = t->next)
        if (t->type == XML_TEXT_NODE && t->content)
            return reinterpret_cast<const char*>(t->content);
    return "";
}

std::string childText(const xmlNode* parent, const char* name)
{
    return text(child(parent, name));
}

// A number element as the panel reads it: leading blanks, a sign, digits,
// whatever follows ignored, clamped to 32 bits; nullopt when it is missing.
std::optional<int> childNumber(const xmlNode* parent, const char* name)
{
    const xmlNode* e = child(parent, name);
    if (!e)
        return std::nullopt;
    const std::string t = text(e);
    // strtoll stops at the first non-digit, so "12abc" gives 12, and an empty or non-numeric text
    // gives 0 rather than nullopt; only a missing element is nullopt.
    long long v = strtoll(t.c_str(), nullptr, 10);
    // strtoll saturates at the long long limits, and the clamp brings for example "5000000000"
    // down to INT_MAX.
    if (v > INT_MAX)
        v = INT_MAX;
    if (v < INT_MIN)
        v = INT_MIN;
    return int(v);
}

// Walks the siblings in document order and recurses into every element that is not an action, so
// actions are found at any depth; an action's own children are not searched.
void noteActions(const xmlNode* n, std::vector<std::string>* notes)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (named(n, "action"))
            notes->push_back("action id=" + childText(n, "id") + " arg1=" + childText(n, "arg1") +
                             " arg2=" + childText(n, "arg2") + " arg3=" + childText(n, "arg3"));
        else
            noteActions(n->children, notes);
    }
}

// Button events (type 4) name the manual screen's slots by their first
// number; an event without its numbers is dropped, as the panel drops it.
void takeLabels(const xmlNode* root, automationContent* got)
{
    constexpr int buttonEvent = 4;
    for (const xmlNode* list = root->children; list; list = list->next) {
        if (!named(list, "events"))
            continue;
        for (const xmlNode* ev = list->children; ev; ev = ev->next) {
            if (!named(ev, "event"))
                continue;
            const auto id = childNumber(ev, "id");
            const auto slot = childNumber(ev, "arg1");
            // arg2 only has to be present; its value is unused. A slot outside 0..buttonSlots-1,
            // such as 20, is skipped. A later event for the same slot overwrites an earlier one.
            if (!id || *id != buttonEvent || !slot || !childNumber(ev, "arg2") || *slot < 0 ||
                *slot >= automationContent::buttonSlots)
                continue;
            // xmlGetProp returns an allocated copy that xmlFree releases; a missing name attribute
            // gives an empty caption, which still replaces an earlier caption for that slot.
            xmlChar* name = xmlGetProp(ev, reinterpret_cast<const xmlChar*>("name"));
            got->labels[size_t(*slot)] =
                automationStore::label(name ? reinterpret_cast<const char*>(name) : "");
            xmlFree(name);
        }
    }
}

// ok is false when the file did not open, is empty, or is larger than maxBytes; the bytes are
// returned either way.
std::string readAll(const std::string& path, bool* ok)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    std::string bytes = buf.str();
    *ok = in && !bytes.empty() && long(bytes.size()) <= maxBytes;
    return bytes;
}

bool parse(const std::string& bytes, automationContent* got, std::string* why)
{
    // NONET stops libxml2 from fetching external resources over the network; NOERROR and NOWARNING
    // keep its messages off stderr, and the reason goes back in why instead.
    xmlDocPtr doc = xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return *why = "not well-formed XML", false;
    xmlNode* root = xmlDocGetRootElement(doc);
    bool ok = root && named(root, "zk47automation");
    if (ok) {
        *got = automationContent();
        noteActions(root->children, &got->notes);
        takeLabels(root, got);
    }
    // The tree is freed on both paths; everything kept in got was copied out of it as std::string.
    xmlFreeDoc(doc);
    if (!ok)
        return *why = "root element is not zk47automation", false;
    return true;
}

} // namespace

// Each backslash followed by n becomes a line break, so the 7 characters Go\nNow become the 6
// bytes "Go", newline, "Now"; any other backslash is kept as it is.
std::string automationStore::label(const std::string& name)
{
    std::string t;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 1 < name.size() && name[i + 1] == 'n') {
            t += '\n';
            ++i;
        } else {
            t += name[i];
        }
    }
    if (t.size() <= automationContent::labelBytes)
        return t;
    // Cut before the character that does not fit whole: back over the
    // continuation bytes (10xxxxxx) to the byte that starts it.
    size_t cut = automationContent::labelBytes;
    // Example: in a 41-byte caption whose bytes 39 and 40 form one two-byte character, t[40] is a
    // continuation byte, so cut steps back to 39 and 39 bytes are returned.
    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xc0) == 0x80)
        --cut;
    return t.substr(0, cut);
}

bool automationStore::load(const std::string& path, automationContent* got, std::string* why)
{
    if (path != handOver)
        return *why = "only " + std::string(handOver) + " is loaded", false;
    bool readable = false;
    const std::string bytes = readAll(path, &readable);
    if (!readable)
        return *why = "cannot read " + path, false;
    if (!parse(bytes, got, why))
        return false;

    std::string tmp = persistentPath + ".new";
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out || rename(tmp.c_str(), persistentPath.c_str()) != 0) {
        remove(tmp.c_str());
        return *why = "cannot write " + persistentPath, false;
    }
    return true;
}

bool automationStore::reload(automationContent* got, std::string* why) const
{
    bool readable = false;
    const std::string bytes = readAll(persistentPath, &readable);
    if (!readable)
        return *why = "cannot read " + persistentPath, false;
    return parse(bytes, got, why);
}

} // namespace standin
