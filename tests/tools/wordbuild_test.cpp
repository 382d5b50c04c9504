// The import's rules one by one: short plural forms, flash-card fields read as HTML, the weak
// nouns' accusative ending checked against the shipped list, and the lessons a Multiple choice
// question cannot be asked over.
#include "tools/wordlists/wordbuild.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "charset/charset.h"
#include "storage/nouns/listcheck.h"
#include "storage/nouns/nounlist.h"
#include "tools/wordlists/html.h"

namespace {

// Tests the import's word rules by calling them directly: expandplural for short plural forms,
// fieldtext for HTML fields, weakending for accusative endings and checkchoices for whole lessons.
// Most cases are tables of an input and its expected result, with the input named in the failure
// message. The weak-noun test also reads the shipped list through the helper here, so a rule is
// measured against real entries as well as chosen examples.
std::string readfile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(WordBuild, shortPluralFormsAreExpandedOnlyWhereCertain)
{
    // Two results are kept apart: whether the form is written as a short one, and whether a plural
    // could be made from it. "-en" after Museum is a short form, yet has no certain plural.
    struct Case {
        const char *noun, *form;
        const char *plural;  // nullptr: not expanded
        bool shortform;
    };
    // The mark \xc2\xa8 changes the stem vowel and the letters after the hyphen are added: Haus
    // with "\xc2\xa8-er" first becomes H\xc3\xa4us, then H\xc3\xa4user. In "au" it is the a that
    // changes.
    const Case cases[] = {
        {"Lampe", "-n", "Lampen", true},
        {"Lampe", "(-n)", "Lampen", true},
        {"Hund", "-e", "Hunde", true},
        {"Messer", "-", "Messer", true},
        {"Messer", "\xe2\x80\x93", "Messer", true},  // an en dash
        {"Lehrerin", "-nen", "Lehrerinnen", true},
        {"Auto", "-s", "Autos", true},
        {"Haus", "\xc2\xa8-er", "H\xc3\xa4user", true},
        {"Haus",
         "-\xc2\xa8"
         "er",
         "H\xc3\xa4user", true},
        {"Fu\xc3\x9f", "\xc2\xa8-e",
         "F\xc3\xbc\xc3\x9f"
         "e",
         true},
        {"Vogel", "\xc2\xa8", "V\xc3\xb6gel", true},
        {"Mutter", "\xc2\xa8", "M\xc3\xbctter", true},
        {"Apfel", "\xc2\xa8", "\xc3\x84pfel", true},
        {"Garten", "\xc2\xa8", "G\xc3\xa4rten", true},
        {"Baum", "\xc2\xa8-e", "B\xc3\xa4ume", true},
        {"Museum", "-en", nullptr, true},        // Museen: the ending is replaced
        {"Thema", "-en", nullptr, true},         // Themen
        {"Hund", "-n", nullptr, true},           // -n after d is a slip
        {"Saal", "\xc2\xa8-e", nullptr, true},   // Säle: which a?
        {"Kreis", "\xc2\xa8-e", nullptr, true},  // no vowel to mark
        {"Hund", "Hunde", nullptr, false},
        {"Hund", "pl. selten", nullptr, false},
        {"Hund", "-e!", nullptr, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.noun) + " " + c.form);
        std::string plural;
        // Starts as the opposite of what is expected, so a call that leaves the flag unset fails
        // the check.
        bool shortform = !c.shortform;
        EXPECT_EQ(expandplural(c.noun, c.form, &plural, &shortform), c.plural != nullptr);
        EXPECT_EQ(shortform, c.shortform);
        // When nothing was expanded, the content of plural is not checked.
        if (c.plural) {
            EXPECT_EQ(plural, c.plural);
        }
    }
}

TEST(WordBuild, flashCardFieldsAreReadAsHtml)
{
    // Breaks and div borders become single newlines, runs of spaces shrink to one, and sound marks
    // and script text vanish. A "<" that opens no tag stays, as in "a < b".
    const std::pair<const char *, const char *> cases[] = {
        {"die Stra&szlig;e",
         "die Stra\xc3\x9f"
         "e"},
        {"H&auml;user", "H\xc3\xa4user"},
        {"F&uuml;&szlig;e",
         "F\xc3\xbc\xc3\x9f"
         "e"},
        {"V&#246;gel &#x2014; birds", "V\xc3\xb6gel \xe2\x80\x94 birds"},
        {"cat &amp; kitten&nbsp;", "cat & kitten"},
        {"das Haus<br>die H\xc3\xa4user", "das Haus\ndie H\xc3\xa4user"},
        {"<div>der Hund</div><div>die Hunde</div>", "der Hund\ndie Hunde"},
        {"der Hund [sound:hund.mp3]", "der Hund"},
        {"<img src=\"x.png\">das  <b>Bett</b>", "das Bett"},
        {"a < b", "a < b"},
        {"<script>alert(1)</script>Tisch", "Tisch"},
        {"  plain  text ", "plain text"},
    };
    for (const auto &[field, text] : cases) EXPECT_EQ(fieldtext(field), text) << field;
}

TEST(WordBuild, theWeakNounRulesAgreeWithTheShippedList)
{
    std::vector<std::string> faults;
    const auto entries =
        parsenounlist(readfile(ZENDRILL_SOURCE_DIR "/data/nouns.tsv"), "nouns.tsv", &faults);
    ASSERT_TRUE(faults.empty());
    int decided = 0, undecided = 0;
    for (const auto &e : entries) {
        // Only masculine nouns can have the weak ending, so feminine and neuter entries are passed
        // over.
        if (e.art != 1) continue;
        std::string ending;
        // False means the rules cannot tell. That is counted, not failed, because a wrong ending
        // would be worse than none.
        if (!weakending(toutf8(e.noun), &ending)) {
            ++undecided;
            continue;
        }
        ++decided;
        EXPECT_EQ(ending, e.ending) << toutf8(e.noun);
    }
    // With 12 undecided nouns, for example, at least 121 must be decided.
    EXPECT_GT(decided, 10 * undecided) << "the rules decide nearly every masculine noun";
    // K\xc3\xa4se and Tee show that a final e alone does not make a noun weak; Herr takes n where
    // Mensch takes en.
    const std::pair<const char *, const char *> cases[] = {
        {"Junge", "n"},      {"L\xc3\xb6we", "n"}, {"Gedanke", "n"},   {"Biologe", "n"},
        {"K\xc3\xa4se", ""}, {"Tee", ""},          {"Polizist", "en"}, {"Philosoph", "en"},
        {"Astronom", "en"},  {"Herr", "n"},        {"Mensch", "en"},   {"Student", "en"},
        {"Soldat", "en"},    {"Tisch", ""},
    };
    for (const auto &[noun, want] : cases) {
        std::string ending;
        EXPECT_TRUE(weakending(noun, &ending)) << noun;
        EXPECT_EQ(ending, want) << noun;
    }
    // These share their endings with weak nouns such as Student and Soldat, or look like them, so
    // the rules must decline to answer.
    for (const char *unsure : {"Moment", "Salat", "Diamant"}) {
        std::string ending;
        EXPECT_FALSE(weakending(unsure, &ending)) << unsure;
    }
}

TEST(WordBuild, aLessonMustGiveMultipleChoiceThreeDifferentAnswers)
{
    // Parsing and the choice check append to the same vector, so a case sees both kinds of fault,
    // parsing faults first.
    auto faultsof = [](const std::string &list) {
        std::vector<std::string> faults;
        auto entries = parsenounlist(list, "l.tsv", &faults);
        checkchoices(entries, "l.tsv:", &faults);
        return faults;
    };
    // Three nouns with three different plurals are the smallest lesson that passes; the cases
    // below add to it.
    const std::string three =
        "der\tHund\tdog\t\tHunde\t1\ndie\tKatze\tcat\t\tKatzen\t1\ndas\tBett\tbed\t\tBetten\t1\n";
    EXPECT_TRUE(faultsof(three).empty());
    // The added noun is the only one in lesson 2, and the fault points to its line, the fourth.
    EXPECT_EQ(faultsof(three + "die\tJahreszeit\tseason\t\tJahreszeiten\t2\n"),
              (std::vector<std::string>{
                  "l.tsv:4: lesson 2 has only 1 noun; a Multiple choice question needs three "
                  "different answers, so a lesson needs at least three nouns"}));
    // There are enough nouns here, but two share the plural Leiter. The fault is put on the second
    // of them and names the line of the first.
    EXPECT_EQ(faultsof("der\tLeiter\tleader\t\tLeiter\t1\ndie\tLeiterin\tladder\t\tLeiter\t1\n"
                       "das\tBett\tbed\t\tBetten\t1\n"),
              (std::vector<std::string>{
                  "l.tsv:2: the plural \"Leiter\" is already the plural on l.tsv:1 in this "
                  "lesson; a Multiple choice question over plurals would show it twice"}));
    // The same plural in another lesson is no fault.
    EXPECT_TRUE(faultsof(three + "der\tHut\that\t\tHunde\t2\ndie\tMaus\tmouse\t\tM\xc3\xa4use\t2\n"
                                 "das\tTor\tgate\t\tTore\t2\n")
                    .empty());
}
