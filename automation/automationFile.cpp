// The automation file: the writer of /tmp/automation.xml and the reader of
// the engine's /rwm/automation.xml.
#include "automation.h"

#include "core/zk.h"
#include "core/zkNet.h"
#include "setup/tellError.h"
#include "widgets/errorBox.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QColor>

namespace {

// ---- writing -------------------------------------------------------------

// Length of the UTF-8 sequence at s[i] when it encodes a character that
// XML 1.0 can carry, else 0.
size_t xmlCharLength(const std::string& s, size_t i)
{
    // p points at s[i]; callers keep i below s.size().
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + i;
    size_t left = s.size() - i;
    unsigned c = p[0];
    if (c < 0x80)
        return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' ? 1 : 0;
    size_t n;
    uint32_t cp;
    // Lead bytes 110xxxxx, 1110xxxx and 11110xxx start 2-, 3- and 4-byte sequences. A continuation
    // byte or a byte from F8 up cannot lead, so it gives 0.
    if ((c & 0xe0) == 0xc0) {
        n = 2;
        cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
        n = 3;
        cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is refused.
    if (left < n)
        return 0;
    // Each following byte must be 10xxxxxx, and its six low bits are shifted into the code point.
    for (size_t k = 1; k < n; ++k) {
        if ((p[k] & 0xc0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[k] & 0x3f);
    }
    // least[n] is the smallest code point that needs n bytes; anything below it is an overlong
    // form (C0 80 decodes to 0 and is refused). Surrogates, values above 10FFFF, FFFE and FFFF are
    // refused as well.
    static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) || cp == 0xfffe ||
        cp == 0xffff)
        return 0;
    return n;
}

// Appends s escaped for element text or, with attribute set, for a double-
// quoted attribute. False when s holds a byte XML cannot carry.
bool appendEscaped(std::string* out, const std::string& s, bool attribute)
{
    // The first bad sequence returns false; out keeps whatever was appended before it.
    for (size_t i = 0; i < s.size();) {
        size_t n = xmlCharLength(s, i);
        if (n == 0)
            return false;
        char c = s[i];
        // Markup characters are always escaped, but the double quote only inside attributes. Tab,
        // LF and CR become character references, so XML's line-end and attribute normalisation
        // cannot change them.
        if (c == '&')
            *out += "&amp;";
        else if (c == '<')
            *out += "&lt;";
        else if (c == '>')
            *out += "&gt;";
        else if (c == '"' && attribute)
            *out += "&quot;";
        else if (c == '\t')
            *out += "&#9;";
        else if (c == '\n')
            *out += "&#10;";
        else if (c == '\r')
            *out += "&#13;";
        else
            out->append(s, i, n);
        i += n;
    }
    return true;
}

// Appends tab-indented lines to the caller's string. A text that cannot be carried does not stop
// writing: only the first such text is kept in fault, and toXml checks it once the document is
// complete.
class xmlWriter {
public:
    explicit xmlWriter(std::string* out) : out(out) {}

    void line(int tabs, const char* text) { *out += std::string(size_t(tabs), '\t') + text + '\n'; }

    void number(int tabs, const char* tag, int32_t v)
    {
        *out += std::string(size_t(tabs), '\t') + '<' + tag + '>' + std::to_string(v) + "</" + tag +
                ">\n";
    }

    // what names the field in the message shown to the operator.
    void text(int tabs, const char* tag, const std::string& v, const char* what)
    {
        *out += std::string(size_t(tabs), '\t') + '<' + tag + '>';
        escaped(v, false, what);
        *out += std::string("</") + tag + ">\n";
    }

    void named(int tabs, const char* tag, const std::string& name, const char* what)
    {
        *out += std::string(size_t(tabs), '\t') + '<' + tag + " name=\"";
        escaped(name, true, what);
        *out += "\">\n";
    }

    void action(int tabs, const macroAction& a)
    {
        line(tabs, "<action>");
        number(tabs + 1, "id", a.id);
        number(tabs + 1, "arg1", a.arg1);
        number(tabs + 1, "arg2", a.arg2);
        text(tabs + 1, "arg3", a.arg3, "an action's text");
        number(tabs + 1, "execState", a.execState);
        text(tabs + 1, "execVar", a.execVar, "an action's condition variable");
        line(tabs, "</action>");
    }

    std::string fault;     // the first text that could not be written

private:
    void escaped(const std::string& v, bool attribute, const char* what)
    {
        // Later faults are ignored, so the message names the first bad text.
        if (!appendEscaped(out, v, attribute) && fault.empty())
            fault = std::string(what) + " \"" + printable(v) + "\"";
    }

    static std::string printable(const std::string& v)
    {
        std::string s;
        // At most 40 bytes are shown, and every byte outside printable ASCII becomes '?', so the
        // message itself can be displayed.
        for (unsigned char c : v.substr(0, 40))
            s += c >= 0x20 && c < 0x7f ? char(c) : '?';
        return s;
    }

    std::string* out;
};

// Writes data to a private file beside path and renames it onto path, so
// that path holds either its old content or all of the new one.
bool replaceFile(const char* path, const std::string& data, std::string* why)
{
    // mkostemp fills in the XXXXXX with a unique suffix in the same directory, so the rename stays
    // within one file system.
    std::string tmp = std::string(path) + ".XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        *why = std::string("cannot create a file in /tmp: ") + strerror(errno);
        puts("failed to open output file");
        return false;
    }
    FILE* f = fdopen(fd, "w");
    if (!f) {
        *why = strerror(errno);
        close(fd);
        unlink(tmp.c_str());
        puts("failed to open output file");
        return false;
    }
    // mkostemp creates the file with mode 0600.
    bool ok = fchmod(fd, 0644) == 0;   // the engine reads it
    ok = ok && fwrite(data.data(), 1, data.size(), f) == data.size();
    // fsync puts the data on disk before the rename makes path name it.
    ok = ok && fflush(f) == 0 && fsync(fd) == 0;
    if (!ok)
        *why = strerror(errno);
    // fclose also closes fd. Its error counts only when nothing failed earlier, which keeps the
    // first reason.
    if (fclose(f) != 0 && ok) {
        ok = false;
        *why = strerror(errno);
    }
    if (ok && rename(tmp.c_str(), path) != 0) {
        ok = false;
        *why = strerror(errno);
    }
    // On any failure the temporary file is removed and path keeps its old content.
    if (!ok)
        unlink(tmp.c_str());
    return ok;
}

void tellOperator(const std::string& text)
{
    printf("%s\n", text.c_str());
    // The message goes both to standard output and to the operator.
    tellError(text);
}

// ---- reading -------------------------------------------------------------

bool named(xmlNode* n, const char* name)
{
    // Only element nodes whose name matches exactly are accepted.
    return n->type == XML_ELEMENT_NODE && n->name &&
           strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// Signed decimal: white space skipped, an optional sign, the digits; the
// rest ignored; no digits give 0; out-of-range values the nearest limit.
int32_t toNumber(const std::string& s)
{
    size_t i = 0;
    // Skips the space and the control bytes from tab to carriage return.
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        v = std::min<int64_t>(v * 10 + (s[i] - '0'), int64_t(1) << 32);
    v = negative ? -v : v;
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

bool readBounded(const std::string& path, std::string* data)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat sb;
    // Only a regular file of at most maxFileSize bytes is read; anything else returns false.
    bool ok = fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && sb.st_size <= automation::maxFileSize;
    if (ok) {
        data->resize(size_t(sb.st_size));
        size_t got = 0;
        while (got < data->size()) {
            ssize_t n = read(fd, data->data() + got, data->size() - got);
            // Reads interrupted by a signal are retried. End of file or an error shortens data to
            // what was read, yet the result stays true.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += size_t(n);
        }
        data->resize(got);
    }
    close(fd);
    return ok;
}

// Fields of an action element; present tells which numbers were there.
struct presence {
    bool id = false, arg1 = false, arg2 = false;
};

presence readAction(xmlNode* node, macroAction* a)
{
    presence p;
    // Unknown elements are skipped, and a repeated element overwrites the earlier one. Fields left
    // absent keep what the caller set.
    for (xmlNode* c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (named(c, "id"))
            a->id = toNumber(automation::xmlGetText(c)), p.id = true;
        else if (named(c, "arg1"))
            a->arg1 = toNumber(automation::xmlGetText(c)), p.arg1 = true;
        else if (named(c, "arg2"))
            a->arg2 = toNumber(automation::xmlGetText(c)), p.arg2 = true;
        else if (named(c, "execState"))
            a->execState = toNumber(automation::xmlGetText(c));
        else if (named(c, "arg3"))
            a->arg3 = automation::xmlGetText(c);
        else if (named(c, "execVar"))
            a->execVar = automation::xmlGetText(c);
    }
    return p;
}

void readEvent(xmlNode* node, std::vector<autEvent>* events)
{
    autEvent e;
    e.id = e.arg1 = e.arg2 = automation::missing;
    // The own action's id stays at missing unless an action element supplies one.
    e.action.id = automation::missing;
    presence p;
    e.name = automation::getAttribute("name", node);
    for (xmlNode* c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (named(c, "id"))
            e.id = toNumber(automation::xmlGetText(c)), p.id = true;
        else if (named(c, "arg1"))
            e.arg1 = toNumber(automation::xmlGetText(c)), p.arg1 = true;
        else if (named(c, "arg2"))
            e.arg2 = toNumber(automation::xmlGetText(c)), p.arg2 = true;
        else if (named(c, "arg3"))
            e.arg3 = automation::xmlGetText(c);
        else if (named(c, "macro"))
            e.macro = automation::xmlGetText(c);
        else if (named(c, "action")) {
            // Any action element sets hasAction, even an empty one; a later action element
            // overwrites the earlier one's fields.
            e.hasAction = 1;
            readAction(c, &e.action);
        }
    }
    // The unsigned comparison refuses negative ids as well as ids above lastType.
    if (uint32_t(e.id) > uint32_t(autEvent::lastType)) {
        syslog(LOG_ERR, "readXml: event id out of range %d\n", e.id);
        return;
    }
    // An event without both arg1 and arg2 is dropped without a log entry.
    if (!p.arg1 || !p.arg2)
        return;
    // For serial events the file's arg3 holds the match text; toXml writes it back the same way.
    if (e.id == autEvent::serial) {
        e.match = std::move(e.arg3);
        e.arg3.clear();
    }
    // The action text is built even when no action element was read.
    automation::updateActionText(&e.action);
    automation::updateEventText(&e);
    events->push_back(std::move(e));
}

void readMacro(xmlNode* node, std::vector<macro>* macros)
{
    macro m;
    m.name = automation::getAttribute("name", node);
    // A macro without a name, or with an empty one, is dropped together with its actions.
    if (m.name.empty())
        return;
    for (xmlNode* c = node->children; c; c = c->next) {
        // named() also skips nodes that are not elements.
        if (!named(c, "action"))
            continue;
        macroAction a;
        a.id = a.arg1 = a.arg2 = automation::missing;
        presence p = readAction(c, &a);
        // An action that lacks id, arg1 or arg2, or whose id is above lastType, is skipped; the
        // rest of the macro is kept.
        if (!p.id || !p.arg1 || !p.arg2 || a.id > macroAction::lastType)
            continue;
        automation::updateActionText(&a);
        m.actions.push_back(std::move(a));
    }
    macros->push_back(std::move(m));
}

} // namespace

// Macros are written before events; readXml accepts the two sections in either order.
bool automation::toXml(std::string* out, std::string* why) const
{
    out->clear();
    xmlWriter w(out);
    w.line(0, "<?xml version=\"1.0\" ?>");
    w.line(0, "<zk47automation version=\"1.0\">");
    w.line(1, "<macros>");
    for (const macro& m : macros) {
        w.named(2, "macro", m.name, "the macro name");
        for (const macroAction& a : m.actions)
            w.action(3, a);
        w.line(2, "</macro>");
    }
    w.line(1, "</macros>");
    w.line(1, "<events>");
    for (const autEvent& e : events) {
        w.named(2, "event", e.name, "the event name");
        w.number(3, "id", e.id);
        w.number(3, "arg1", e.arg1);
        w.number(3, "arg2", e.arg2);
        w.text(3, "arg3", e.id == autEvent::serial ? e.match : e.arg3, "an event's text");
        // An event with its own action writes no macro element. Otherwise the macro element is
        // written, even when it is empty.
        if (e.hasAction)
            w.action(3, e.action);
        else
            w.text(3, "macro", e.macro, "the macro name");
        w.line(2, "</event>");
    }
    w.line(1, "</events>");
    w.line(0, "</zk47automation>");
    // out then holds a complete but faulty document, which save() discards.
    if (!w.fault.empty()) {
        *why = w.fault + " holds a character that the file cannot carry";
        return false;
    }
    return true;
}

// Uses the same rule as writing, without producing any output.
bool automation::fileCarries(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t n = xmlCharLength(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

int automation::save()
{
    fputs("save\n", stderr);
    std::string doc, why;
    // When a text cannot be carried, nothing is written and the old file stays.
    if (!toXml(&doc, &why)) {
        tellOperator("Automation not saved: " + why);
        return -1;
    }
    if (!replaceFile(outFile, doc, &why)) {
        tellOperator("Automation not saved: " + why);
        return -1;
    }
    // Without an engine link the file is still written, save returns 0 and a held reload is
    // dropped.
    if (net)
        net->send(loadRequest);
    // The engine now loads this very model and answers with AUTCHANGED: a
    // reload held for an earlier change would only bring back older data.
    held = false;
    return 0;
}

int automation::readXml(std::string path)
{
    std::string data;
    xmlDocPtr doc = nullptr;
    // The size limit keeps the length within the int that xmlReadMemory takes.
    if (readBounded(path, &data) && data.size() <= size_t(INT32_MAX))
        doc = xmlReadMemory(data.data(), int(data.size()), nullptr, nullptr,
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        printf("contentInfo::readXml error %s\n", path.c_str());
        return -1;
    }
    std::vector<autEvent> newEvents;
    std::vector<macro> newMacros;
    for (xmlNode* n = xmlDocGetRootElement(doc); n; n = n->next) {
        // With no zk47automation root holding children, both lists end empty, and the model is
        // still replaced with them and 0 returned.
        if (!named(n, "zk47automation") || !n->children)
            continue;
        // Repeated events or macros sections are appended in document order.
        for (xmlNode* part = n->children; part; part = part->next) {
            if (named(part, "events")) {
                for (xmlNode* c = part->children; c; c = c->next)
                    if (named(c, "event"))
                        readEvent(c, &newEvents);
            } else if (named(part, "macros")) {
                for (xmlNode* c = part->children; c; c = c->next)
                    if (named(c, "macro"))
                        readMacro(c, &newMacros);
            }
        }
    }
    xmlFreeDoc(doc);
    // The swap comes only after the whole parse, so a failed read above leaves the model as it
    // was.
    events.swap(newEvents);
    macros.swap(newMacros);
    return 0;
}

std::string automation::xmlGetText(_xmlNode* node)
{
    // Only the first text child counts: text after a comment or another child inside the element
    // is ignored. A null node gives an empty string.
    for (xmlNode* c = node ? node->children : nullptr; c; c = c->next)
        if (c->type == XML_TEXT_NODE)
            return c->content ? reinterpret_cast<const char*>(c->content) : "";
    return std::string();
}

std::string automation::getAttribute(const char* name, _xmlNode* node)
{
    // xmlGetProp returns a copy the caller owns, so it is freed once it has been copied into s.
    xmlChar* v = node ? xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)) : nullptr;
    if (!v)
        return std::string();
    std::string s(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}
