#include "setup/setupEditFmt.h"
