// Test fixtures: a fresh program state and made-up noun tables.
#include "support/fixtures.h"

#include <cstdlib>
#include <cstring>

#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "screens/sessions/sessions.h"
#include "storage/nouns/nounfile.h"
#include "storage/settings/settings.h"

namespace {
// Word count of the table built by addnoun.
int16_t nwords = 0;
// Last lesson of that table.
int16_t lastlesson = 0;

char *dup(const std::string &s)
{
    char *p = static_cast<char *>(std::malloc(s.size() + 1));
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}
}  // namespace

void freshprogram(int32_t startsecs)
{
    // The previous test's noun table (from addnoun or the reader) is freed, not just forgotten.
    releasenouns();
    nwords = 0;
    lastlesson = 0;
    resetstate();
    forgetopenfile();
    resetprefs();  // and a failed save of an earlier test is not on record
    static char scratch[81];
    cheesewhiz = scratch;
    headless::reset(startsecs);
}

void setinputmode(int16_t mode)
{
    const bool format = mode >= 0 && mode <= 2;
    if (format) maindata.diff = mode;
    maindata.input = format ? 0 : mode;
}

int16_t addnoun(bool first, int16_t lesson, uint8_t art, const std::string &noun,
                const std::string &english, const std::string &plural, const std::string &special)
{
    if (first) {
        releasenouns();
        nwords = 0;
        lastlesson = 0;
    }
    int16_t i = ++nwords;
    datatree[i].art = art;
    datatree[i].noun = dup(noun);
    datatree[i].number = i;
    datatree[i].english = dup(english);
    datatree[i].special = dup(special);
    datatree[i].plural = dup(plural);
    while (lastlesson < lesson) level[++lastlesson] = i;
    level[lastlesson + 1] = static_cast<int16_t>(i + 1);
    return i;
}

int16_t loadtestnouns(int16_t lessons, int16_t perlesson)
{
    // The table starts empty here, so the first word is number 1 whatever a test before
    // this one left in the table.
    releasenouns();
    nwords = 0;
    lastlesson = 0;
    for (int16_t l = 1; l <= lessons; ++l) {
        for (int16_t k = 0; k < perlesson; ++k) {
            int n = nwords + 1;
            addnoun(false, l, static_cast<uint8_t>(1 + (n - 1) % 3), "Wort" + std::to_string(n),
                    "word" + std::to_string(n), "Worte" + std::to_string(n));
        }
    }
    return nwords;
}
