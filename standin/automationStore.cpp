#include "automationStore.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace standin {

namespace {

constexpr long maxBytes = 4 << 20;

std::string childText(xmlNode* parent, const char* name)
{
    for (xmlNode* c = parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && !strcmp(reinterpret_cast<const char*>(c->name), name))
            for (xmlNode* t = c->children; t; t = t->next)
                if (t->type == XML_TEXT_NODE && t->content)
                    return reinterpret_cast<const char*>(t->content);
    return "";
}

void noteActions(xmlNode* n, std::vector<std::string>* notes)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (!strcmp(reinterpret_cast<const char*>(n->name), "action"))
            notes->push_back("action id=" + childText(n, "id") + " arg1=" + childText(n, "arg1") +
                             " arg2=" + childText(n, "arg2") + " arg3=" + childText(n, "arg3"));
        else
            noteActions(n->children, notes);
    }
}

} // namespace

bool automationStore::load(const std::string& path, std::vector<std::string>* notes, std::string* why)
{
    if (path != handOver)
        return *why = "only " + std::string(handOver) + " is loaded", false;
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    std::string bytes = buf.str();
    if (!in || bytes.empty() || long(bytes.size()) > maxBytes)
        return *why = "cannot read " + path, false;
    xmlDocPtr doc = xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return *why = "not well-formed XML", false;
    xmlNode* root = xmlDocGetRootElement(doc);
    bool ok = root && !strcmp(reinterpret_cast<const char*>(root->name), "zk47automation");
    if (ok)
        noteActions(root->children, notes);
    xmlFreeDoc(doc);
    if (!ok)
        return *why = "root element is not zk47automation", false;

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

} // namespace standin
