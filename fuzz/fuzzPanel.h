// What the fuzz targets that run the panel's screens share: a process that
// can do no harm whatever a screen is made to do (private namespaces with
// their own /tmp, /rwm and /qmx; no program ever started; no system log; a
// network interface that is only pretended), the offscreen application
// with the theme, and the waits of the screens made instant.
#pragma once

#include "core/sharedConfig.h"

namespace fuzzPanel {

// Once, from LLVMFuzzerInitialize: the namespaces (unless libFuzzer's own
// child processes inherit them), the application named `name`, the theme,
// and the block as cf. The main screen's start-up wait finds the engine
// ready in `block`.
void enter(const char* name, SharedConfig* block);

} // namespace fuzzPanel
