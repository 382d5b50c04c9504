// The word forms and answer matching the drills share: the singular dative's ending and the
// comparison of a typed answer with the expected one.
#include "drill/rules.h"

const char *dativeending(uint8_t art, const char *special)
{
    return art == 1 && special ? special : "";
}

bool sameanswer(const char *typed, const char *expected)
{
    constexpr char sharps = static_cast<char>(225);
    while (*expected != '\0') {
        if (*expected == sharps && typed[0] == 's' && typed[1] == 's') {
            typed += 2;
        } else if (*typed == *expected) {
            ++typed;
        } else {
            return false;
        }
        ++expected;
    }
    return *typed == '\0';
}
