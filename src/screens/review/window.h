// The two windows of the review capability over a finished drill: the offer to drill the
// missed words again, and the notice that the lesson range has nothing to review.
#pragma once

#include <cstdint>

// The window over a finished drill with `missed` (> 0) words wrong: "drill them again?".
// Returns 1 for yes (Y, Enter, the YES box), 0 for no (N, Esc, the NO box, STOP, F10), or
// the control code 1001..1008 of another icon or function key that ends it (drawn pressed,
// for the main loop to carry out). HELP and F9 show its help page and wait on.
int16_t offerrepeat(int16_t missed);

// The window that says no word of start..end is due today in `area`, and when the next ones
// are ("Next: tomorrow, 7 words"). Returns 0 when it is closed (any key, the OK box, STOP,
// F10) or a control code as `offerrepeat` does.
int16_t nothingtoreview(int16_t start, int16_t end, int16_t area);
