// The German forms of the drills' right answers (see forms.h), the singular dative's ending
// and the comparison of a typed answer with the expected one (drill/rules.h).
#include "model/drill/forms.h"

#include <cstdio>

#include "charset/charset.h"
#include "model/drill/rules.h"

namespace {
const char *text(const char *s)
{
    return s ? s : "";
}
}  // namespace

const char *dativeending(uint8_t art, const char *special)
{
    return art == 1 && special ? special : "";
}

bool sameanswer(const char *typed, const char *expected)
{
    while (*expected != '\0') {
        if (uint8_t(*expected) == sharps && typed[0] == 's' && typed[1] == 's') {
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

const char *nominative(int16_t art)
{
    return art >= 1 && art <= 3 ? wordat(art - 1) : "";
}

const char *accusative(int16_t art)
{
    return art == 1 ? wordat(3) : nominative(art);
}

const char *dativearticle(int16_t parity)
{
    return parity == 1 ? wordat(4) : wordat(0);
}

void answerform(int16_t whichtype, const nounelement &n, char *out, size_t size)
{
    if (size == 0) return;
    out[0] = '\0';
    const char *noun = text(n.noun);
    const char *plural = text(n.plural);
    const char *article = "";
    const char *word = noun;
    const char *ending = "";
    switch (whichtype) {
        case 6:
        case 1:
        case 2:
            article = nominative(n.art);
            break;
        case 7:
            article = accusative(n.art);
            ending = text(n.special);
            break;
        case 8:
            // A weak noun ends in its accusative ending in the dative as well: dem Jungen.
            article = dativearticle(int16_t(n.art % 2));
            ending = dativeending(n.art, n.special);
            break;
        case 4:
            article = wordat(1);
            word = plural;
            break;
        case 5:
            article = wordat(3);
            word = plural;
            ending = takesn(plural) ? "n" : "";
            break;
        default:
            return;
    }
    if (*article == '\0' || *word == '\0') return;
    std::snprintf(out, size, "%s %s%s", article, word, ending);
}
