#include "setup/setupEditProf.h"
