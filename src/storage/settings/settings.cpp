// Preferences file: lines "name=value" with small integer values, LF or CR LF line ends. A line
// that is not one of ours, or a value out of range, is passed over and the setting keeps its
// default; a file with no line we know counts as damaged.
#include "storage/settings/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "storage/files/atomicfile.h"
#include "storage/files/readfile.h"

preferences prefs;

namespace {

// One known setting: its name, where it lives and its allowed range.
struct prefentry {
    const char *name;
    int preferences::*field;
    int lo, hi;
};

constexpr prefentry entries[] = {
    {"review", &preferences::review, 0, 1},
    {"speech", &preferences::speech, -1, 1},
};

// Set by the first save after loading that failed, cleared when that has been told.
bool unkepttold = false;
bool unkeptdue = false;

}  // namespace

bool parseprefs(const char *text, preferences &out)
{
    preferences p;
    bool known = false;
    const char *s = text;
    while (*s) {
        const char *eol = std::strchr(s, '\n');
        size_t len = eol ? size_t(eol - s) : std::strlen(s);
        const char *next = s + len + (eol ? 1 : 0);
        if (len > 0 && s[len - 1] == '\r') --len;  // written on Windows
        const char *eq = static_cast<const char *>(std::memchr(s, '=', len));
        const prefentry *hit = nullptr;
        if (eq)
            for (const prefentry &e : entries)
                if (size_t(eq - s) == std::strlen(e.name) && std::strncmp(s, e.name, eq - s) == 0)
                    hit = &e;
        char num[16] = {};
        const size_t vlen = hit ? len - size_t(eq - s) - 1 : 0;
        if (hit && vlen > 0 && vlen < sizeof num) {
            std::memcpy(num, eq + 1, vlen);
            char *end = nullptr;
            const long v = std::strtol(num, &end, 10);
            if (*end == '\0' && v >= hit->lo && v <= hit->hi) {
                p.*(hit->field) = int(v);
                known = true;
            }
        }
        s = next;
    }
    if (!known) return false;
    out = p;
    return true;
}

void resetprefs()
{
    prefs = preferences{};
    unkepttold = unkeptdue = false;
}

void loadprefs()
{
    resetprefs();
    // A FIFO or device at the name is refused without waiting on it, like any damaged file.
    std::string text;
    if (readregular(prefsfile, 511, &text) != readfault::none) return;
    if (std::memchr(text.data(), '\0', text.size())) return;
    preferences p;
    if (parseprefs(text.c_str(), p)) prefs = p;
}

bool saveprefs()
{
    char text[256];
    int len = 0;
    for (const prefentry &e : entries)
        len += std::snprintf(text + len, sizeof text - len, "%s=%d\n", e.name, prefs.*(e.field));
    const bool saved = writefile(prefsfile, std::string(text, size_t(len))) && persistfiles();
    if (!saved && !unkepttold) unkeptdue = unkepttold = true;
    return saved;
}

bool prefsunkept()
{
    const bool due = unkeptdue;
    unkeptdue = false;
    return due;
}
