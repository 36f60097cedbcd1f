// The pure rules of the software update, kept apart from the screen so
// that they can be tested and fuzzed on their own: update file names, the
// package details file, version numbers, the signature's name and the
// download URL.
#pragma once

#include <string>

namespace updNames {

// The fixed start of an update file name, then five version characters,
// one separator, a tag ("rel" for a release) and ".upd".
inline constexpr const char* prefix = "ciZK47v";
inline constexpr const char* suffix = ".upd";

// Whether a name is offered in a show mode (0 releases, 1 also other
// tags, 2 also names without the prefix), and its list text. 0 = offer
// with text set, -1 = not offered. Never throws.
int parseFileName(const std::string& name, int showMode, std::string* text);

// The details of a package: REL and DATE of its zk47.txt.
struct details {
    bool opened = false;
    std::string version = "Unknown";  // "1.05.03", or "Unknown"
    std::string date;
};
// Parses the text of a details file ("NAME:value" lines).
details parseDetails(const std::string& text);
// Reads and parses a details file; a missing file, or one that is not a
// plain file (a link is not followed), gives opened = false.
details readDetails(const std::string& path);
// The "Selected" text of read details: "V" version " " date.
std::string selectedText(const details& d);

// Version numbers: 10503 from "1.05.03"; 0 for "Unknown" or anything
// that is not that shape.
int versionNumber(const std::string& dotted);
// The installed version from the block's version text: the characters at
// 4, 5, 6, 8 and 9; 0 when the text is too short or they are not digits.
int installedVersion(const std::string& versionText);

// The signature's name: the package name with its last ".upd" made
// ".sig" (".sig" appended when there is none).
std::string signatureName(const std::string& packageName);

// The FTP URL of a file without any user information: ftp://host/ and
// the name percent-encoded (all but letters, digits and - . _ ~).
std::string ftpUrl(const std::string& host, const std::string& name);

// The "Current" text from the lines of the build version file.
std::string buildVersionText(const std::string& fileText);

} // namespace updNames

namespace updNames {

// The model checks of a package's version V: the refusal text, or nullptr
// when the package may be installed on this unit.
const char* modelRefusal(int version, int modelCode, int k615Revision);

} // namespace updNames
