// Headless backend (to be filled in).
#include "platform/headless/headless.h"

namespace headless {
void reset(int32_t) {}
uint8_t pixel(int, int) { return 0; }
}  // namespace headless
