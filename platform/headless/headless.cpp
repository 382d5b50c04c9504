// Headless backend (to be filled in).
#include "platform/headless/headless.h"
