// Finding a noun's gender pattern and saying it in one line.
#include "model/patterns/patterns.h"

#include <cstring>

#include "charset/charset.h"

namespace {

// Indexed directly by gender number 1..3; slot 0 only fills the gap, and patternline checks the
// range before indexing.
const char *const articles[4] = {"", "der", "die", "das"};

// True when `letters` (small) stand at the end, or the start, of `noun` with a letter to spare.
bool matches(const genderpattern &p, const char *noun, size_t n)
{
    const size_t k = std::strlen(p.letters);
    // Rejecting k >= n also keeps the unsigned n - k below from wrapping.
    if (k == 0 || k >= n) return false;
    const char *from = p.ending ? noun + n - k : noun;
    // Only the noun's letter is folded, so a capital in the table's letters would never match.
    for (size_t i = 0; i < k; ++i)
        if (static_cast<char>(smallletter(static_cast<uint8_t>(from[i]))) != p.letters[i])
            return false;
    return true;
}

}  // namespace

const genderpattern *findpattern(const char *noun)
{
    if (!noun) return nullptr;
    const size_t n = std::strlen(noun);
    const genderpattern *best = nullptr;
    // Endings go first and return at once, so even a one-letter ending beats a longer beginning.
    for (bool ending : {true, false}) {
        for (size_t i = 0; i < genderpatterncount; ++i) {
            const genderpattern &p = genderpatterns[i];
            if (p.ending != ending || !matches(p, noun, n)) continue;
            // Strictly longer wins, so the result doesn't depend on table order except between
            // equal lengths, where the earlier entry stays.
            if (!best || std::strlen(p.letters) > std::strlen(best->letters)) best = &p;
        }
        if (best) return best;
    }
    return nullptr;
}

std::string patternname(const genderpattern &p)
{
    if (p.ending) return std::string("-") + p.letters;
    std::string name = p.letters;
    // Only a..z are raised; a first letter outside ASCII stays small.
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 32);
    return name + "-";
}

std::string patternline(const char *noun, uint8_t art, size_t maxchars)
{
    const genderpattern *p = findpattern(noun);
    // A null noun ends here too, since findpattern gives nullptr for it.
    if (!p || art < 1 || art > 3 || p->art < 1 || p->art > 3) return "";
    const std::string name = patternname(*p);
    std::string line;
    if (art == p->art) {
        line = name + ": " + (p->share >= 99 ? "always " : "") + articles[p->art] + ", " +
               std::to_string(p->share) + " %";
    } else {
        const std::string head = name + " is mostly " + articles[p->art] + ", ";
        line = head + noun + " is an exception";
        // With 40 characters, "-e is mostly die, " takes 18 and "Junge is an exception" 21, so 39
        // fits; a seven-letter noun makes 41 and is left out.
        if (line.size() > maxchars) line = head + "an exception";
    }
    // A line still too long is dropped whole, never cut.
    return line.size() <= maxchars ? line : "";
}
