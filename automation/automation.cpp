#include "automation.h"

#include "core/zk.h"
#include "widgets/alertBox.h"

#include <libxml/parser.h>
#include <cstdio>

void automation::loadAut()
{
    if (alert)
        alert->on("Loading Automation Data\nPlease Wait...");
    xmlDocPtr doc = xmlReadFile(file, nullptr, XML_PARSE_NONET);
    if (!doc) {
        printf("contentInfo::readXml error %s\n", file);
    } else {
        xmlFreeDoc(doc);
        ++loads;
    }
    if (alert)
        alert->off();
}

// The model holds no events or macros yet: nothing names a format.
void automation::renameFormat(std::string oldName, std::string newName)
{
    (void)oldName;
    (void)newName;
}
