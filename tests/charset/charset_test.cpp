// The character set as tables: the German letters both ways through every conversion, the
// UTF-8 decoder on broken input, bytes and characters without a mapping, and the letters the
// keys type into a line.
#include "charset/charset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Charset, GermanLettersConvertBothWaysEverywhere)
{
    const struct {
        uint8_t byte;
        int32_t cp;
        const char *utf8;
        bool capital;
    } cases[] = {
        {smallae, 0xE4, "\xc3\xa4", false}, {smalloe, 0xF6, "\xc3\xb6", false},
        {smallue, 0xFC, "\xc3\xbc", false}, {capae, 0xC4, "\xc3\x84", true},
        {capoe, 0xD6, "\xc3\x96", true},    {capue, 0xDC, "\xc3\x9c", true},
        {sharps, 0xDF, "\xc3\x9f", false},
    };
    for (const auto &c : cases) {
        const std::string cp437(1, char(c.byte));
        SCOPED_TRACE(c.utf8);
        EXPECT_TRUE(isgermanletter(c.byte));
        EXPECT_EQ(iscapital(c.byte), c.capital);
        EXPECT_EQ(cp437codepoint(c.byte), uint32_t(c.cp));
        EXPECT_EQ(trainerbyte(c.cp), c.byte);
        std::string back, bad;
        ASSERT_TRUE(tocp437(std::string("x") + c.utf8 + "y", &back, &bad));
        EXPECT_EQ(back, "x" + cp437 + "y");
        EXPECT_EQ(toutf8(cp437), c.utf8);
        char out[8];
        EXPECT_EQ(cp437toutf8(cp437.c_str(), out, sizeof out), 2u);
        EXPECT_STREQ(out, c.utf8);
        size_t at = 0;
        EXPECT_EQ(utf8decode(c.utf8, 2, &at), c.cp);
        EXPECT_EQ(at, 2u);
        EXPECT_EQ(utf8single(c.utf8), c.cp);
        char enc[4];
        ASSERT_EQ(utf8encode(uint32_t(c.cp), enc), 2u);
        EXPECT_EQ(std::string(enc, 2), c.utf8);
    }
    // The whole of a noun, as the word-list tools and the report take it.
    std::string cp, bad;
    ASSERT_TRUE(
        tocp437("Gr\xc3\xbc\xc3\x9f"
                "e \xc3\x84pfel",
                &cp, &bad));
    EXPECT_EQ(cp,
              "Gr\x81\xe1"
              "e \x8e"
              "pfel");
    EXPECT_EQ(toutf8(cp),
              "Gr\xc3\xbc\xc3\x9f"
              "e \xc3\x84pfel");
}

TEST(Charset, Utf8DecoderRefusesEveryBrokenSequence)
{
    const struct {
        const char *bytes;
        size_t size;
        int32_t cp;
        size_t next;
        const char *what;
    } cases[] = {
        {"a", 1, 'a', 1, "ASCII"},
        {"\x7f", 1, 0x7F, 1, "the last one-byte form"},
        {"\xc2\x80", 2, 0x80, 2, "the first two-byte form"},
        {"\xe2\x82\xac", 3, 0x20AC, 3, "three bytes"},
        {"\xf0\x9f\x98\x80", 4, 0x1F600, 4, "four bytes"},
        {"\xf4\x8f\xbf\xbf", 4, 0x10FFFF, 4, "the last code point"},
        {"\x80", 1, -1, 1, "a stray continuation byte"},
        {"\xc3", 1, -1, 1, "a lead byte at the end"},
        {"\xc3(", 2, -1, 1, "a lead byte without its continuation"},
        {"\xe2\x82", 2, -1, 1, "a cut-off three-byte form"},
        {"\xc0\x80", 2, -1, 1, "an overlong NUL"},
        {"\xc1\xbf", 2, -1, 1, "an overlong two-byte form"},
        {"\xe0\x80\x80", 3, -1, 1, "an overlong three-byte form"},
        {"\xf0\x80\x80\x80", 4, -1, 1, "an overlong four-byte form"},
        {"\xed\xa0\x80", 3, -1, 1, "a surrogate"},
        {"\xf4\x90\x80\x80", 4, -1, 1, "above U+10FFFF"},
        {"\xf5\x80\x80\x80", 4, -1, 1, "a lead byte no form has"},
        {"\xff", 1, -1, 1, "0xFF"},
        {"\xc3\xa4", 1, -1, 1, "a sequence cut by the text's end"},
    };
    for (const auto &c : cases) {
        size_t at = 0;
        EXPECT_EQ(utf8decode(c.bytes, c.size, &at), c.cp) << c.what;
        EXPECT_EQ(at, c.next) << c.what;
    }
    // A key's text: exactly one character, or none.
    EXPECT_EQ(utf8single(""), -1);
    EXPECT_EQ(utf8single("ab"), -1);
    EXPECT_EQ(utf8single("\xc3\xa4x"), -1);
    EXPECT_EQ(utf8single("\xc3"), -1);
    EXPECT_EQ(utf8single("Dead"), -1);
    // Broken UTF-8 in a list is named by its byte, never turned into a letter.
    std::string cp, bad;
    EXPECT_FALSE(tocp437("\xc3", &cp, &bad));
    EXPECT_EQ(bad, "byte 0xC3");
    EXPECT_FALSE(tocp437("ok\xc3(", &cp, &bad));
    EXPECT_EQ(bad, "byte 0xC3");
    EXPECT_FALSE(tocp437("\xc0\xa4", &cp, &bad));
    EXPECT_EQ(bad, "byte 0xC0");
}

TEST(Charset, CharactersWithoutAMappingAreNamedShownOrBlank)
{
    // Characters the trainer has no letter for: refused by name.
    const struct {
        const char *utf8, *bad;
    } refused[] = {
        {"\xe2\x82\xac", "U+20AC"},  // €
        {"caf\xc3\xa9", "U+00E9"},   // é: in code page 437, but no letter of the trainer's
        {"a\tb", "U+0009"},
        {"\x7f", "U+007F"},
    };
    for (const auto &c : refused) {
        std::string cp, bad;
        EXPECT_FALSE(tocp437(c.utf8, &cp, &bad)) << c.utf8;
        EXPECT_EQ(bad, c.bad);
    }
    EXPECT_EQ(trainerbyte(0xE9), -1);
    EXPECT_EQ(trainerbyte(0x20AC), -1);
    EXPECT_EQ(trainerbyte(31), -1);
    EXPECT_EQ(trainerbyte(127), -1);
    EXPECT_EQ(trainerbyte(-1), -1);
    EXPECT_EQ(trainerbyte(' '), ' ');
    EXPECT_EQ(trainerbyte('~'), '~');

    // Bytes no stored text should hold: shown as \xNN by the tools, never dropped.
    EXPECT_EQ(toutf8("\x82"), "\\x82");
    EXPECT_EQ(toutf8("a\x01"
                     "b"),
              "a\\x01b");
    EXPECT_EQ(toutf8(std::string("\xb3\xff", 2)), "\\xB3\\xFF");

    // The voice's conversion: every letter of the code page as itself, the rest as spaces.
    const struct {
        const char *in, *out;
    } spoken[] = {
        {"der Hund", "der Hund"},
        {"\x8e\x99\x9a\x84\x94\x81\xe1",
         "\xc3\x84\xc3\x96\xc3\x9c\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f"},
        {"caf\x82", "caf\xc3\xa9"},
        {"a\xc4\xb3"
         "b\tc",
         "a  b c"},  // box drawing and control characters
        {"\xfe\xff", "\xe2\x96\xa0\xc2\xa0"},
        {"", ""},
    };
    for (const auto &c : spoken) {
        char out[64];
        cp437toutf8(c.in, out, sizeof out);
        EXPECT_STREQ(out, c.out) << c.in;
    }
    EXPECT_EQ(cp437codepoint(0), 0u);
    EXPECT_EQ(cp437codepoint(0xC4), 0u);
    // Cut to fit at a whole character, never half of one.
    char small[4];
    EXPECT_EQ(cp437toutf8("a\x84\x84", small, sizeof small), 3u);
    EXPECT_STREQ(small, "a\xc3\xa4");
    EXPECT_EQ(cp437toutf8(nullptr, small, sizeof small), 0u);
    EXPECT_STREQ(small, "");

    // Encoding never writes a code point UTF-8 has no form for.
    const struct {
        uint32_t cp;
        const char *utf8;
    } encoded[] = {
        {0x7F, "\x7f"},
        {0x7FF, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {0xFFFF, "\xef\xbf\xbf"},
        {0x10000, "\xf0\x90\x80\x80"},
        {0xD800, "\xef\xbf\xbd"},
        {0x110000, "\xef\xbf\xbd"},
    };
    for (const auto &c : encoded) {
        char out[4];
        const size_t n = utf8encode(c.cp, out);
        EXPECT_EQ(std::string(out, n), c.utf8) << c.cp;
    }
}

TEST(Charset, KeysTypeTheGermanLettersByPlaceInTheLine)
{
    const struct {
        int key;
        uint8_t atstart, elsewhere;
        const char *what;
    } cases[] = {
        {ctrla, capae, smallae, "Ctrl+A"},
        {ctrlo, capoe, smalloe, "Ctrl+O"},
        {ctrlu, capue, smallue, "Ctrl+U"},
        {ctrls, sharps, sharps, "Ctrl+S: there is no capital"},
        {smallae, smallae, smallae, "a German keyboard's own \xc3\xa4"},
        {capae, capae, capae, "its own \xc3\x84"},
        {smalloe, smalloe, smalloe, "\xc3\xb6"},
        {capoe, capoe, capoe, "\xc3\x96"},
        {smallue, smallue, smallue, "\xc3\xbc"},
        {capue, capue, capue, "\xc3\x9c"},
        {sharps, sharps, sharps, "\xc3\x9f"},
        {'a', 'a', 'a', "a letter"},
        {' ', ' ', ' ', "space"},
        {31, 31, 31, "31, the lowest key a line takes"},
        {127, 127, 127, "127, the highest below the German letters"},
        {2, 0, 0, "another control key"},
        {30, 0, 0, "30"},
        {128, 0, 0, "a byte above 127 that is no German letter"},
        {0x82, 0, 0, "\xc3\xa9 has no letter"},
        {-1, 0, 0, "no key"},
        {300, 0, 0, "no byte"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(lineletter(c.key, true), c.atstart) << c.what;
        EXPECT_EQ(lineletter(c.key, false), c.elsewhere) << c.what;
    }
}
