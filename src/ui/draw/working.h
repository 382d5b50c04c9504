// A sign that slow file work is going on: when listing, loading, saving or deleting sessions in
// a slow shared folder takes longer than a moment, its message ("Saving the session ...") is
// shown in the usual message window, and taken away again, the screen as it was, once the work
// is done. Work that ends within the moment shows nothing.
#pragma once

#include <cstdint>

// How long file work may take before its message is shown.
constexpr int64_t workdelayms = 300;

// Starts timing the file work that follows, to be described by `text` (kept, not copied) if it
// turns slow. Ends any work still open.
void beginwork(const char *text);
// Ends it: its message, if shown, is taken away.
void endwork();
// Whether the message of the work under way is on the screen.
bool workshown();
