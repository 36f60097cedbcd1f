// The build tag of this software as a revision-control keyword, such as
// "$Name: ciZK47v10507_rel $": the info page shows the tag, the main screen
// of the other models derives the build type from it. A build may set its
// own with ZK_BUILD_TAG.
#pragma once

#ifndef ZK_BUILD_TAG
#define ZK_BUILD_TAG "$Name: ciZK47v10507_rel $"
#endif

inline constexpr const char* zkBuildKeyword = ZK_BUILD_TAG;
