// Fuzz target for the settings file's reader: any text is either refused (the settings stay as
// they were) or gives values within their ranges that come back the same from the text the
// trainer would write for them.
#include "storage/settings/settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    preferences p;
    p.review = 7;
    p.speech = 7;
    if (!parseprefs(text.c_str(), p)) {
        if (p.review != 7 || p.speech != 7) std::abort();
        return 0;
    }
    if (p.review < 0 || p.review > 1 || p.speech < -1 || p.speech > 1) std::abort();
    char again[64];
    std::snprintf(again, sizeof again, "review=%d\nspeech=%d\n", p.review, p.speech);
    preferences q;
    if (!parseprefs(again, q) || q.review != p.review || q.speech != p.speech) std::abort();
    return 0;
}
