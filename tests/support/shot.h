// On a failing test, the headless framebuffer is written as a PNG to
// $ZENDRILL_FAIL_DIR/<Suite>.<Test>.png (./failed-screens when unset). Linking is enough.
#pragma once

#include <string>

// The file a failing test's screenshot goes to (the folder is created when needed).
std::string failshotpath(const std::string &suite, const std::string &test);

// Writes the headless screen (with the pointer when asked) as a PNG file; false when it cannot.
bool savescreen(const std::string &path, bool withpointer = false);
