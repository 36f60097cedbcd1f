#include "setup/setupEditEq.h"
