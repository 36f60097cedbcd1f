// The automation model (global `aut`): the panel's copy of the engine's
// macros and events. Screens edit its records in place on the GUI thread,
// then save() writes the whole model to /tmp/automation.xml and asks the
// engine to load it. loadAut() refills it from the engine's persistent copy
// /rwm/automation.xml and takes over old-style button settings from the
// shared block.
//
// Reloads and editors: a load replaces every record, so screens keep
// positions (event index, autActionRef), never addresses, across event-loop
// turns. An editor brackets its edit with beginEdit()/endEdit(); a reload
// asked for meanwhile is held and runs when the last edit ends. Each load
// bumps generation(); an editor whose generation is old checks its record
// before it writes.
#pragma once

#include "autActionRef.h"
#include "autEvent.h"
#include "macro.h"
#include "macroAction.h"

#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

struct _xmlNode;

class automation : public QObject {
    Q_OBJECT
public:
    static constexpr const char* outFile = "/tmp/automation.xml";
    static constexpr const char* persistentFile = "/rwm/automation.xml";
    static constexpr const char* loadRequest = "LOADAUT /tmp/automation.xml";
    // Value that the reader puts into numeric fields before it reads them.
    static constexpr int32_t missing = int32_t(0xDEADBEEF);
    static constexpr int buttonSlots = 20;
    static constexpr int buttonText = 40;
    // Larger files are not read.
    static constexpr long maxFileSize = 4 << 20;

    // Empty lists, then loadAut().
    automation();

    std::vector<autEvent> events;
    std::vector<macro> macros;

    // Alert up, readXml(persistentFile), migrate(), alert down. Held while
    // an edit is open (see beginEdit()).
    void loadAut();
    // Old button settings of the shared block become Button events; saves
    // and sends "^AUTBUTTON1" when anything changed.
    void migrate();
    // Every format-change trigger, Format action and Format own action that
    // names oldName exactly now names newName. Nothing is saved.
    void renameFormat(std::string oldName, std::string newName);

    // 0: parsed and the model replaced; -1: unreadable, the model unchanged.
    int readXml(std::string path);
    // Writes the model to outFile (a private temporary renamed into place)
    // and then sends the load request. 0 on success; -1 when the model
    // holds a text the file cannot carry or the file could not be written:
    // the operator is told, the old file stays and nothing is sent.
    int save();
    // The whole file as save() writes it; false (with the reason) when a
    // text holds a byte that XML cannot carry.
    bool toXml(std::string* out, std::string* why) const;

    // True when every byte of text can stand in the file (tab, carriage
    // return and line feed included, as character references).
    static bool fileCarries(const std::string& text);

    static std::string xmlGetText(_xmlNode* node);
    static std::string getAttribute(const char* name, _xmlNode* node);

    // Summary texts of one record.
    static void updateActionText(macroAction* a);
    static void updateEventText(autEvent* e);

    // The default name of a new event: the first of "EV0", "EV1", ... that
    // no event of the model has (exact comparison).
    std::string freeEventName() const;

    // Edits and reloads.
    void beginEdit();
    void endEdit();
    bool editOpen() const { return edits > 0; }
    bool reloadHeld() const { return held; }
    uint32_t generation() const { return loads; }
    // A handle for the action editor: an action of a macro, or the own
    // action of the event editor's working copy (draftAction).
    autActionRef refMacroAction(int macroIndex, int actionIndex) const;
    autActionRef refDraftAction() const;
    // The action a handle names, or null when it is gone (other load,
    // index out of range, no working copy).
    macroAction* action(const autActionRef& ref);
    // Set by the event editor while its working copy lives.
    macroAction* draftAction = nullptr;

private:
    int edits = 0;
    bool held = false;
    uint32_t loads = 0;
};
