// SDL2 backend (to be filled in).
#include "shell/platform.h"
