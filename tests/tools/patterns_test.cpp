// The gender patterns measured in a dictionary: the reader's nouns, the figures on a small
// fixture, the table's layout, and the checked-in table recomputed from Debian's dictionary.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/patterns/measure.h"

namespace {

// Checks the way from dictionary text to the pattern table: dictionarynouns maps nouns to genders,
// measurepatterns counts them for each pattern, and patterntable prints the shares. One test
// settles which headwords count, one follows a fixture small enough to count by hand, and one
// rebuilds the checked-in table from the installed dictionary. Genders are numbers: 1 is der, 2 is
// die and 3 is das.
const char *dictionarypath = "/usr/share/trans/de-en";

// Returns a pointer into counts, so it holds only while that vector lives unchanged; null means
// the pattern is not there.
const patterncount *find(const std::vector<patterncount> &counts, const std::string &name)
{
    for (const auto &c : counts)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

TEST(PatternMeasure, readsOneGenderHeadwordsOnly)
{
    // See drops out because its two lines disagree, and Band because one tag names two genders.
    // The phrase "rote Rose", the hyphenated Euro-Zone, the untagged Rose, the adjective and
    // Kaffee with text after its tag are not taken either, while the article before Hoffnung is
    // removed.
    std::istringstream in(
        "# Version :: test\n"
        "Zeitung {f} [print] | Zeitungen {pl} :: newspaper | newspapers\n"
        "die Hoffnung {f}; Haus {n} (Geb\xc3\xa4ude) /Hs./ :: hope; house\n"
        "See {m} :: lake\n"
        "See {f} :: sea\n"
        "Band {m,n} :: volume\n"
        "Stra\xc3\x9f"
        "e {f}; rote Rose {f}; Euro-Zone {f}; Rose :: street\n"
        "schnell {adj} :: fast\n"
        "Kaffee {m} ohne Tag :: coffee\n");
    const auto nouns = dictionarynouns(in);
    // The keys are in the program's own character set, where \xe1 stands for the \xc3\x9f of the
    // UTF-8 input.
    std::map<std::string, uint8_t> want = {{"Zeitung", 2},
                                           {"Hoffnung", 2},
                                           {"Haus", 3},
                                           {"Stra\xe1"
                                            "e",
                                            2}};
    EXPECT_EQ(nouns, want);
}

TEST(PatternMeasure, figuresAndTableFromAFixture)
{
    std::istringstream in(
        "# Version :: devel 2000-01-01\n"
        "Zeitung {f}; Hoffnung {f}; Ladung {f} :: x\n"
        "Sprung {m} :: jump\n"
        "M\xc3\xa4"
        "dchen {n}; Kuchen {m} :: x\n"
        "Ger\xc3\xa4t {n}; Gebirge {n}; Geduld {f} :: x\n"
        "Ung {f}; Ge {n} :: too short to have the pattern\n");
    // The version is taken before the nouns because both are read from the same stream.
    const std::string version = dictionaryversion(in);
    EXPECT_EQ(version, "# Version :: devel 2000-01-01");
    const auto counts = measurepatterns(dictionarynouns(in));
    const patterncount *ung = find(counts, "-ung");
    ASSERT_TRUE(ung);
    // Zeitung, Hoffnung and Ladung are feminine and Sprung is masculine. The bare word Ung has
    // nothing before the ending and is not counted.
    EXPECT_EQ(ung->covered, 4);
    EXPECT_EQ(ung->byart[1], 1);
    EXPECT_EQ(ung->byart[2], 3);
    const patterncount *chen = find(counts, "-chen");
    ASSERT_TRUE(chen);
    EXPECT_EQ(chen->covered, 2);
    EXPECT_EQ(chen->byart[3], 1);
    const patterncount *ge = find(counts, "Ge-");
    ASSERT_TRUE(ge);
    // Ger\xc3\xa4t and Gebirge are neuter and Geduld is feminine; the bare Ge is too short.
    EXPECT_EQ(ge->covered, 3);
    EXPECT_EQ(ge->byart[3], 2);
    const patterncount *e = find(counts, "-e");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->covered, 2);  // Gebirge and Ge

    const std::string table = patterntable(counts, version);
    EXPECT_NE(table.find("# Made by: zendrill-nouns patterns /usr/share/trans/de-en"),
              std::string::npos);
    EXPECT_NE(table.find("# Dictionary Version :: devel 2000-01-01\n"), std::string::npos);
    // Shares are cut, not rounded: 3 of 4, 2 of 3 (66.666...), 1 of 3.
    EXPECT_NE(table.find("-ung\tdie\t75.00\t4\n"), std::string::npos);
    EXPECT_NE(table.find("Ge-\tdas\t66.66\t3\n"), std::string::npos);
    EXPECT_NE(table.find("Ge-\tdie\t33.33\t3\n"), std::string::npos);
    // A pattern that covers no noun keeps its row, with a share of 0.00.
    EXPECT_NE(table.find("-ismus\tder\t0.00\t0\n"), std::string::npos);
}

// The checked-in table is exactly what the tool makes of the installed dictionary.
TEST(PatternMeasure, theCheckedInTableIsTheInstalledDictionarys)
{
    std::ifstream in(dictionarypath, std::ios::binary);
    if (!in) GTEST_SKIP() << dictionarypath << " is missing: install the package trans-de-en";
    const std::string version = dictionaryversion(in);
    const std::string made = patterntable(measurepatterns(dictionarynouns(in)), version);
    std::ifstream checkedin(ZENDRILL_SOURCE_DIR "/data/patterns.tsv", std::ios::binary);
    std::ostringstream s;
    s << checkedin.rdbuf();
    // The comparison covers the whole text, so changed comments or line ends in the file fail it
    // as well as changed figures.
    EXPECT_EQ(made, s.str()) << "run: zendrill-nouns patterns /usr/share/trans/de-en > "
                                "data/patterns.tsv";
}
