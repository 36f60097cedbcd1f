// The check of a configuration archive before anything is unpacked: the
// uncompressed tar file may hold only plain files and directories under
// rwm/ (relative paths, no "." or ".." part, no set-id mode bits), and must
// hold at least one of them. Symbolic and hard links, devices, pipes and
// every other kind of member are refused, as are damaged headers and a
// file cut short. GNU long names and pax "path" records are followed.
#pragma once

#include <string>

namespace tarCheck {

// True when the tar file at the path passes; otherwise false with the
// reason in why (when given).
bool rwmTree(const std::string& tarPath, std::string* why = nullptr);

// True for a member path that may be unpacked: "rwm" or below it.
bool rwmPath(const std::string& path);

} // namespace tarCheck
