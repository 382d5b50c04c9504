// Program state: definitions of the global records and their start-up values.
#include "model/state/state.h"

systemdata maindata;
personaldata persondata;
nounelement datatree[601];
int16_t level[32];
const char *const activitynames[9] = {"",
                                      "German Article Practice",
                                      "German to English noun translation",
                                      "English to German noun translation",
                                      "German noun plurals",
                                      "Nominative article practice",
                                      "Accusative article practice",
                                      "Singular dative article practice",
                                      "Plural dative noun practice"};

const char word[24] = {'d', 'e', 'r', 0, 'd', 'i', 'e', 0, 'd', 'a', 's', 0,
                       'd', 'e', 'n', 0, 'd', 'e', 'm', 0, 'd', 'e', 's', 0};
char *cheesewhiz = nullptr;
int16_t ifctrl = 0;

void resetstate()
{
    maindata = systemdata{};
    // Copied from a fresh record kept aside: the session record is large for a stack (the
    // browser's is small).
    static const personaldata fresh{};
    persondata = fresh;
    for (auto &n : datatree) n = nounelement{};
    for (auto &l : level) l = 0;
    ifctrl = 0;
}
