// The stand-in's scripting lines: one table of commands that dispatches
// them and that "help" lists, so that the list cannot drift from the code.
#include "engineServer.h"
#include "fieldScript.h"
#include "fixtureSets.h"
#include "lineWords.h"

#include <sys/ipc.h>
#include <sys/msg.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace standin {

namespace {

// A command that takes no argument; false (with the reason) when it has one.
bool scriptNoArgument(const std::string& arg, std::string* why)
{
    // why is written only on failure; the result is decided by the argument alone.
    if (!arg.empty())
        *why = "expected nothing after it";
    return arg.empty();
}

// A flag argument, 0 or 1; false (with the reason) for anything else.
bool scriptFlag(const std::string& arg, std::string* why)
{
    // Only the exact texts pass, so "01", "true" or "1 " are refused.
    const bool ok = arg == "0" || arg == "1";
    if (!ok)
        *why = "expected 0 or 1";
    return ok;
}

} // namespace

// One scripting line: an empty one does nothing.
void engineServer::control(const std::string& line)
{
    if (line.empty())
        return;
    // The lookup is exact and case-sensitive, and find_if takes the first entry of that name.
    const std::string name = firstWord(line);
    const auto& table = scriptCommands();
    auto cmd = std::find_if(table.begin(), table.end(), [&](const scriptCommand& c) { return name == c.name; });
    if (cmd == table.end()) {
        // An unknown command changes nothing.
        printf("standin: unknown command \"%s\": type help for the list\n", name.c_str());
        return;
    }
    std::string why;
    // Each handler sees only the text after the first word; on false the usage is rebuilt from the
    // table, so "ready 2" prints "bad command "ready 2": expected 0 or 1 (usage: ready 0|1)".
    if (!cmd->run(*this, afterFirstWord(line), &why))
        printf("standin: bad command \"%s\": %s (usage: %s%s%s)\n", line.c_str(), why.c_str(), cmd->name,
               *cmd->synopsis ? " " : "", cmd->synopsis);
}

// Lines the descriptions up in one column, as wide as the longest name-plus-synopsis in the table.
void engineServer::printHelp()
{
    const auto& table = scriptCommands();
    auto usage = [](const scriptCommand& c) {
        return std::string(c.name) + (*c.synopsis ? " " : "") + c.synopsis;
    };
    size_t width = 0;
    for (const scriptCommand& c : table)
        width = std::max(width, usage(c).size());
    printf("standin: scripting commands, one a line:\n");
    for (const scriptCommand& c : table)
        printf("  %-*s   %s\n", int(width), usage(c).c_str(), c.description);
}

// The scripting commands, in the order "help" lists them. Each handler
// takes the rest of the line; one that finds it unfit says what it expected.
const std::vector<engineServer::scriptCommand>& engineServer::scriptCommands()
{
    using S = engineServer;
    using A = const std::string&;
    // Built once on first use; the order here is the order help prints.
    static const std::vector<scriptCommand> table = {
        // --- the link ---
        {"send", "<text>", "send a text frame to every registered panel",
         [](S& s, A arg, std::string*) {
             // The frame is encoded once from the whole rest of the line, spaces included.
             s.broadcast(frameCodec::encodeText(arg));
             return true;
         }},
        {"send0", "<text>", "the same with the long header (type 0)",
         [](S& s, A arg, std::string*) {
             s.broadcast(frameCodec::encodeLongText(arg));
             return true;
         }},
        {"raw", "<hex bytes>", "send these bytes as they are to every registered panel",
         [](S& s, A arg, std::string* why) {
             std::string bytes;
             // The comma expression stores the reason and yields false in one return.
             if (!parseHexBytes(arg, &bytes))
                 return *why = "expected hexadecimal bytes", false;
             s.broadcast(bytes);
             return true;
         }},
        {"flood", "<count> <text>", "send a text frame <count> times (up to 10000000) as each panel reads",
         [](S& s, A arg, std::string* why) {
             long v = 0;
             // The count is the first word, the text is everything after it; a count outside
             // 1..10000000 is refused before any frame is built.
             if (!parseInt(firstWord(arg), 10, &v) || v <= 0 || v > 10000000)
                 return *why = "expected a count 1..10000000 and a text", false;
             std::string frame = frameCodec::encodeText(afterFirstWord(arg));
             // Only registered connections (stage 2) are given the flood; each one gets the frame
             // and count at the back of later, and flushClient starts putting it out now, while
             // the rest waits until the peer reads.
             for (connection& c : s.conns) {
                 if (c.stage != 2)
                     continue;
                 c.later.emplace_back(frame, v);
                 s.flushClient(c);
             }
             return true;
         }},
        {"rta", "", "send one analyser frame to every registered panel",
         [](S& s, A, std::string*) {
             // The unit model moves one step first, so each rta sends new values from
             // cf->rtaBands, 31 bands.
             s.unit->stepRta();
             s.broadcast(frameCodec::encodeRta(s.cf->rtaBands, 31));
             return true;
         }},
        {"changed", "", "tell every registered panel CONFIGCHANGED",
         [](S& s, A, std::string*) {
             s.configChanged();
             return true;
         }},
        {"close", "", "drop every connection",
         [](S& s, A, std::string*) {
             for (connection& c : s.conns)
                 s.closeClient(c);
             return true;
         }},
        // --- answers ---
        {"hold", "<request>", "keep back the answers to a request (or its first word) until answer",
         [](S& s, A arg, std::string* why) {
             if (arg.empty())
                 return *why = "expected a request", false;
             // The key is the whole argument, -1 in delays meaning held.
             s.delays[arg] = -1;
             return true;
         }},
        {"delay", "<request> <ms>", "answer a request (or its first word) that late, up to 600000 ms",
         [](S& s, A arg, std::string* why) {
             long v = 0;
             // Unlike hold, the key here is only the first word; a negative delay is refused and a
             // larger one is cut, so "delay STATUS 900000" stores 600000.
             if (!parseInt(afterFirstWord(arg), 10, &v) || v < 0)
                 return *why = "expected a request and a delay in ms", false;
             s.delays[firstWord(arg)] = int(std::min(v, 600000L));
             return true;
         }},
        {"answer", "<request>", "send its held answers now and answer it at once from now on",
         [](S& s, A arg, std::string* why) {
             if (arg.empty())
                 return *why = "expected a request", false;
             // The held answers are released while the entry still exists; erasing it afterwards
             // makes later requests answered at once.
             s.releaseHeld(arg);
             s.delays.erase(arg);
             return true;
         }},
        {"follow", "<notice>", "answer this queue notice with CONFIGCHANGED from now on",
         [](S& s, A arg, std::string* why) {
             if (arg.empty())
                 return *why = "expected a notice", false;
             // A set, so following the same notice twice changes nothing.
             s.followed.insert(arg);
             return true;
         }},
        // --- the engine's life and its queue ---
        {"stop", "", "act as a killed engine: links dropped, nobody listens, queue not read",
         [](S& s, A arg, std::string* why) {
             // stop and start refuse any argument, while changed, close, help and quit ignore one.
             if (!scriptNoArgument(arg, why))
                 return false;
             s.goAway();
             return true;
         }},
        {"start", "", "act as the engine started again after stop",
         [](S& s, A arg, std::string* why) {
             if (!scriptNoArgument(arg, why))
                 return false;
             s.comeBack();
             return true;
         }},
        {"ready", "0|1", "write the engine's ready flag (mgrRdy)",
         [](S& s, A arg, std::string* why) {
             if (!scriptFlag(arg, why))
                 return false;
             // Written straight into the shared block, where the panel reads it.
             s.cf->mgrRdy = arg == "1";
             return true;
         }},
        {"power", "0|1", "write the unit's power flag",
         [](S& s, A arg, std::string* why) {
             if (!scriptFlag(arg, why))
                 return false;
             s.cf->power = arg == "1";
             return true;
         }},
        {"drain", "0|1", "leave the notices in the queue (0) or read them (1)",
         [](S& s, A arg, std::string* why) {
             if (!scriptFlag(arg, why))
                 return false;
             // Only the flag changes; notices already read are not affected.
             s.draining = arg == "1";
             return true;
         }},
        {"qbytes", "<bytes>", "set how many bytes the notice queue holds",
         [](S& s, A arg, std::string* why) {
             long v = 0;
             if (!parseInt(arg, 10, &v) || v <= 0)
                 return *why = "expected a number of bytes above 0", false;
             msqid_ds ds;
             // IPC_SET takes the whole msqid_ds, so the current one is read first and only
             // msg_qbytes is changed; a size above the system's limit without privilege fails, and
             // errno's text is the reason.
             if (msgctl(s.queueId, IPC_STAT, &ds) != 0)
                 return *why = strerror(errno), false;
             ds.msg_qbytes = msglen_t(v);
             if (msgctl(s.queueId, IPC_SET, &ds) != 0)
                 return *why = strerror(errno), false;
             return true;
         }},
        {"requeue", "", "remove the notice queue with what it holds, and make it again",
         [](S& s, A arg, std::string* why) {
             if (!scriptNoArgument(arg, why))
                 return false;
             if (!s.replaceQueue())
                 return *why = "no queue could be made", false;
             return true;
         }},
        // --- the shared block and what the unit reports ---
        {"set", "<field> [<index>] <value>", "write one field of the shared block",
         [](S& s, A arg, std::string* why) { return fieldScript::set(s.cf, arg, why); }},
        {"newformat", "<source> <name>", "announce a format change of the engine's own",
         [](S& s, A arg, std::string* why) {
             long v = 0;
             // The source is the first word, in decimal, and the name must not be empty; the block
             // is written before CONFIGCHANGED goes out.
             if (!parseInt(firstWord(arg), 10, &v) || afterFirstWord(arg).empty())
                 return *why = "expected a source and a name", false;
             newFormat(s.cf, int(v), afterFirstWord(arg));
             s.configChanged();
             return true;
         }},
        {"fmtpopup", "0|1", "hide or show the main screen's \"<More>\" format button",
         [](S& s, A arg, std::string* why) {
             if (!scriptFlag(arg, why))
                 return false;
             // Announced at once so panels reread the block.
             s.cf->enableFmtPopup = arg == "1";
             s.configChanged();
             return true;
         }},
        {"autbutton", "<table> <slot> [<text>]", "write entry 0..31 of names, macros or labels; no text empties it",
         [](S& s, A arg, std::string* why) {
             // setButtonTable reports only pass or fail, so one reason covers every way the
             // argument can be wrong.
             if (!s.setButtonTable(arg))
                 return *why = "expected names|macros|labels, a slot 0..31 and a text", false;
             return true;
         }},
        {"autin", "<hex>", "the input word that AUTIN answers from now on",
         [](S& s, A arg, std::string* why) {
             long v = 0;
             // Read in hex within 0..UINT32_MAX; once scripted, AUTIN no longer reports the
             // outputs looped back.
             if (!parseInt(arg, 16, &v) || v < 0 || v > long(UINT32_MAX))
                 return *why = "expected a hexadecimal input word", false;
             s.autIn = uint32_t(v);
             s.autInScripted = true;
             return true;
         }},
        {"projlevels", "<left> <right>", "the projector readings that ^READPROJLEVEL writes",
         [](S& s, A arg, std::string* why) {
             long l = 0, r = 0;
             if (!parseInt(firstWord(arg), 10, &l) || !parseInt(afterFirstWord(arg), 10, &r))
                 return *why = "expected two readings", false;
             s.unit->setProjReadings(int(l), int(r));
             return true;
         }},
        {"azgrid", "<grid>", "what ^AZDATA writes: ellipse, marks, empty or full",
         [](S& s, A arg, std::string* why) {
             // The grid name must match one of these four exactly.
             static const std::pair<const char*, unitModel::azGrid> grids[] = {
                 {"ellipse", unitModel::azGrid::ellipse}, {"marks", unitModel::azGrid::marks},
                 {"empty", unitModel::azGrid::empty}, {"full", unitModel::azGrid::full}};
             auto g = std::find_if(std::begin(grids), std::end(grids),
                                   [&](const auto& e) { return arg == e.first; });
             if (g == std::end(grids))
                 return *why = "expected ellipse, marks, empty or full", false;
             s.unit->setAzGrid(g->second);
             return true;
         }},
        {"rtaband", "<band> <level>|free", "keep analyser band 0..30 at a level; free: all move again",
         [](S& s, A arg, std::string* why) {
             long band = 0, level = 0;
             // "free" releases every band; otherwise pinBand's own check refuses a band outside
             // its range.
             if (arg == "free")
                 s.unit->pinBand(-1, 0);
             else if (!parseInt(firstWord(arg), 10, &band) || !parseInt(afterFirstWord(arg), 10, &level) ||
                      !s.unit->pinBand(int(band), int(level)))
                 return *why = "expected a band 0..30 and a level, or free", false;
             return true;
         }},
        {"diracsets", "[<name>|...]", "the engine's coefficient sets; none without names",
         [](S& s, A arg, std::string*) {
             s.diracSets.clear();
             // Splits on bars: "A|B" gives two sets, a trailing bar adds an empty name ("A|" gives
             // "A" and ""), and an empty argument leaves none.
             for (size_t at = 0; !arg.empty() && at <= arg.size();) {
                 size_t bar = arg.find('|', at);
                 if (bar == std::string::npos)
                     bar = arg.size();
                 s.diracSets.push_back(arg.substr(at, bar - at));
                 at = bar + 1;
             }
             // A new list also ends any scripted reply, so DIRACCOEF reports the sets again.
             s.diracScripted = false;
             return true;
         }},
        {"diracreply", "<argument>|-", "the DIRACCOEF reply's argument as given; -: the sets again",
         [](S& s, A arg, std::string*) {
             // A lone "-" goes back to the list; any other text, even an empty one, is sent as
             // given.
             s.diracScripted = arg != "-";
             s.diracReply = s.diracScripted ? arg : std::string();
             return true;
         }},
        {"capture", "[<hex bytes>]", "serial data of the next captures (up to 40 bytes); none without",
         [](S& s, A arg, std::string* why) {
             std::string bytes;
             // The limit is the size of the block's capture field; the bytes are only stored here
             // and go into the block when the panel next asks for a capture.
             if (!parseHexBytes(arg, &bytes) || bytes.size() > sizeof s.cf->serialCaptureData)
                 return *why = "expected at most 40 hexadecimal bytes", false;
             s.captureBytes = bytes;
             return true;
         }},
        {"serial", "<text>", "what SERIALNO answers from now on",
         [](S& s, A arg, std::string*) {
             s.unit->setSerial(arg);
             return true;
         }},
        // --- this program ---
        {"help", "", "list these commands",
         [](S& s, A, std::string*) {
             s.printHelp();
             return true;
         }},
        {"quit", "", "end the stand-in",
         [](S& s, A, std::string*) {
             // Only sets the flag; the loop sees it later, and run then returns 0.
             s.quit = true;
             return true;
         }},
    };
    return table;
}

} // namespace standin
