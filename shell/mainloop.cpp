// Start-up and main loop (to be filled in).
#include "shell/mainloop.h"

int zendrill() { return 0; }
