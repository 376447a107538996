#pragma once

// The capture of standard output lives with that of standard error.
#include "outputcapture.h"
