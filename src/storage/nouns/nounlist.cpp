// Word lists for the noun data file: parsing and checking a teacher's UTF-8 list, building the
// deciphered text and enciphering it, choosing a key, and turning a read table back into a list.
#include "storage/nouns/nounlist.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "charset/charset.h"
#include "model/state/state.h"
#include "storage/nouns/nounfile.h"

namespace {

// The fault messages below spell these limits out as 600, 30 and 20, so a changed limit needs its
// message changed too.
constexpr int maxnouns = 600;
constexpr int maxlessons = 30;
constexpr int maxperlesson = 20;  // the graph browser has a row for 20 nouns a lesson

// Indexed by the stored article number minus one: 1 is "der", 3 is "das". parsenounlist and
// listtext both rely on this order.
const char *articles[] = {"der", "die", "das"};

// The prefix brings its own separator: "list.txt:" and 12 give "list.txt:12: ". checknounlist also
// puts the bare prefix before an earlier line's number, so the two references look alike.
std::string lineprefix(const std::string &prefix, int32_t line)
{
    return prefix + std::to_string(line) + ": ";
}

bool startscapital(const std::string &s)
{
    return !s.empty() && iscapital(static_cast<uint8_t>(s[0]));
}

// Folds ASCII letters only; the bytes of umlauts in code page 437 lie above 127 and pass through
// unchanged.
std::string lowered(const std::string &s)
{
    std::string out = s;
    for (auto &c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The end of the line that starts at `from`: the next CR, LF or CRLF (or the end of text);
// *next is where the following line starts.
size_t lineend(const std::string &text, size_t from, size_t *next)
{
    // For "a\r\nb" from 0 the end is 1 and *next is 3, so CRLF counts as one break. A lone CR or
    // LF moves *next on by one, which leaves "\n\n" with an empty line between and keeps the line
    // numbers right.
    size_t end = text.find_first_of("\r\n", from);
    if (end == std::string::npos) {
        *next = text.size();
        return text.size();
    }
    *next = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    return end;
}

bool isblankline(const std::string &s)
{
    return s.find_first_not_of(" \t") == std::string::npos;
}

// Empty fields are kept: n tabs always give n + 1 fields, so an empty ending still holds its
// place.
std::vector<std::string> splittabs(const std::string &s)
{
    std::vector<std::string> fields;
    size_t from = 0;
    for (;;) {
        size_t tab = s.find('\t', from);
        // On the last field tab is npos; the huge count that results is cut by substr to the rest
        // of the string.
        fields.push_back(s.substr(from, tab - from));
        if (tab == std::string::npos) return fields;
        from = tab + 1;
    }
}

// Faults of one text field: the characters it may hold and its length.
void checktext(const std::string &cp437, const char *what, bool required, size_t longest,
               const std::string &where, std::vector<std::string> *faults)
{
    // An empty text gets at most this one fault, and the return also protects front() and back()
    // below, which need at least one character.
    if (cp437.empty()) {
        if (required) faults->push_back(where + "the " + what + " is empty");
        return;
    }
    if (cp437.find('/') != std::string::npos)
        faults->push_back(where + "the " + what + " holds a \"/\", which separates the fields");
    if (cp437.front() == ' ' || cp437.back() == ' ')
        faults->push_back(where + "the " + what + " starts or ends with a space");
    // Code page 437 has one byte per character, so size() counts characters: "Straße" is 6 here,
    // though 7 bytes in UTF-8.
    if (cp437.size() > longest)
        faults->push_back(where + "the " + what + " \"" + toutf8(cp437) + "\" is longer than " +
                          std::to_string(longest) + " characters");
}

}  // namespace

bool isutf8(const std::string &text, int32_t *line, int32_t *column, unsigned char *bad)
{
    *line = 1;
    *column = 1;
    // utf8decode moves i past one whole character, so the start is kept in `at` to name the bad
    // byte and to recognise line breaks.
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        if (utf8decode(text.data(), text.size(), &i) < 0) {
            *bad = static_cast<unsigned char>(text[at]);
            return false;
        }
        // The CR of a CRLF changes neither count; the LF after it starts the new line. A CR
        // followed by anything else, or by the end of the text, starts one itself. This matches
        // lineend, so both number lines alike.
        if (text[at] == '\n' ||
            (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'))) {
            ++*line;
            *column = 1;
        } else if (text[at] != '\r') {
            ++*column;
        }
    }
    return true;
}

// Works in two stages: the encoding of the whole text first, where a fault ends the parse, then
// line by line, where a faulty line is reported and left out while the rest is still read. The
// rules on lengths, capitals and lesson order are left to checknounlist.
std::vector<nounentry> parsenounlist(const std::string &text, const std::string &name,
                                     std::vector<std::string> *faults)
{
    std::vector<nounentry> entries;
    // The caller's vector may already hold faults, so only growth beyond this size counts as a
    // fault of this list.
    const size_t before = faults->size();
    // A UTF-16 list is all pairs of bytes, half of them zero for the letters a list holds.
    if (text.compare(0, 2, "\xff\xfe") == 0 || text.compare(0, 2, "\xfe\xff") == 0 ||
        (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0'))) {
        faults->push_back(name +
                          ": the list is saved as UTF-16; save it as UTF-8 (plain text) "
                          "and encode it again");
        return entries;
    }
    // A UTF-8 byte-order mark is no part of the first line.
    size_t from = text.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;
    int32_t badline = 0, badcolumn = 0;
    unsigned char badbyte = 0;
    // The check starts after the byte-order mark, so the reported column does not count it.
    if (!isutf8(text.substr(from), &badline, &badcolumn, &badbyte)) {
        char b[8];
        std::snprintf(b, sizeof b, "0x%02X", badbyte);
        faults->push_back(name + ":" + std::to_string(badline) + ":" + std::to_string(badcolumn) +
                          ": the list is not UTF-8 (byte " + b +
                          " here, as Latin-1 or Windows-1252 "
                          "would save an umlaut); save it as UTF-8 and encode it again");
        return entries;
    }
    int32_t lineno = 0;
    while (from < text.size()) {
        size_t next = 0;
        size_t end = lineend(text, from, &next);
        std::string raw = text.substr(from, end - from);
        from = next;
        ++lineno;
        if (isblankline(raw)) continue;
        if (raw[raw.find_first_not_of(" \t")] == '#') continue;
        std::string where = name + ":" + std::to_string(lineno) + ": ";
        std::vector<std::string> fields = splittabs(raw);
        // A noun without an ending still needs its tab: "der\tTisch\ttable\t\tTische\t1" has six
        // fields, the fourth empty.
        if (fields.size() != 6) {
            faults->push_back(where +
                              "expected 6 tab-separated fields (article, noun, English, "
                              "ending, plural, lesson), found " +
                              std::to_string(fields.size()));
            continue;
        }
        nounentry e;
        e.line = lineno;
        // The article stays 0 when nothing matches. The comparison is exact, so "Der" or "der " is
        // refused.
        for (uint8_t a = 0; a < 3; ++a)
            if (fields[0] == articles[a]) e.art = static_cast<uint8_t>(a + 1);
        if (e.art == 0)
            faults->push_back(where + "the article \"" + fields[0] + "\" is not der, die or das");
        // Runs parallel to `what` and to fields 1 to 4; the three must keep the same order.
        std::string *texts[] = {&e.noun, &e.english, &e.ending, &e.plural};
        const char *what[] = {"noun", "English", "ending", "plural"};
        // Faults are gathered instead of stopping at the first, so one pass shows everything wrong
        // with the line.
        bool ok = true;
        for (int k = 0; k < 4; ++k) {
            std::string bad;
            if (!tocp437(fields[k + 1], texts[k], &bad)) {
                faults->push_back(where + "the " + what[k] + " holds " + bad +
                                  ": only ASCII and \xc3\xa4 \xc3\xb6 \xc3\xbc \xc3\x84 \xc3\x96 "
                                  "\xc3\x9c \xc3\x9f can be stored");
                ok = false;
            }
        }
        const std::string &l = fields[5];
        // At most two digits reach stoi, which therefore cannot throw: "07" is read as 7, while
        // "100", "-1" and "" become 0 and fail the range test below.
        bool digits =
            !l.empty() && l.size() <= 2 && l.find_first_not_of("0123456789") == std::string::npos;
        int lesson = digits ? std::stoi(l) : 0;
        if (lesson < 1 || lesson > maxlessons) {
            faults->push_back(where + "the lesson \"" + l + "\" is not a number from 1 to 30");
            ok = false;
        }
        e.lesson = static_cast<int16_t>(lesson);
        // A bad article does not clear ok, so it is tested separately.
        if (ok && e.art != 0) entries.push_back(e);
    }
    // Without the comparison, a list whose every line was refused would also be reported as
    // holding no nouns.
    if (entries.empty() && faults->size() == before)
        faults->push_back(name + ": the list holds no nouns (only blank lines and comments)");
    return entries;
}

void checknounentry(const nounentry &e, const std::string &where, std::vector<std::string> *faults)
{
    if (e.art < 1 || e.art > 3) faults->push_back(where + "the article is not der, die or das");
    checktext(e.noun, "noun", true, maxtextlength, where, faults);
    checktext(e.english, "English", true, maxtextlength, where, faults);
    checktext(e.plural, "plural", true, maxtextlength, where, faults);
    // An empty noun has already been reported by checktext; the test keeps it from getting a
    // second fault.
    if (!e.noun.empty() && !startscapital(e.noun))
        faults->push_back(where + "the noun \"" + toutf8(e.noun) +
                          "\" does not start with a capital");
    if (!e.plural.empty() && !startscapital(e.plural))
        faults->push_back(where + "the plural \"" + toutf8(e.plural) +
                          "\" does not start with a capital");
    // The ending has one rule, which also covers its length, separators and spaces.
    if (!e.ending.empty() && e.ending != "n" && e.ending != "en")
        faults->push_back(where + "the ending \"" + toutf8(e.ending) + "\" is not empty, n or en");
    if (!e.ending.empty() && e.art != 1)
        faults->push_back(where + "only a masculine noun takes an accusative ending");
}

// One pass in list order. `last` is the highest lesson met so far and never falls, and both maps
// keep the line of the first use, which is what a duplicate is reported against.
void checknounlist(const std::vector<nounentry> &entries, const std::string &prefix,
                   std::vector<std::string> *faults)
{
    std::map<std::string, int32_t> nounlines;
    std::map<std::string, int32_t> englishlines;  // within the current lesson
    // Starting at 0 makes lesson 1 the only valid beginning: a list that opens with lesson 2 is
    // told it skips lesson 1.
    int16_t last = 0;
    int count = 0;
    int inlesson = 0;  // nouns of lesson `last` so far
    for (const auto &e : entries) {
        std::string where = lineprefix(prefix, e.line);
        ++count;
        // Equality, not "greater than", reports the excess once, at noun 601, instead of on every
        // noun after it. The lesson limit below works the same way.
        if (count == maxnouns + 1) faults->push_back(where + "more than 600 nouns");
        inlesson = e.lesson > last ? 1 : inlesson + 1;
        if (inlesson == maxperlesson + 1)
            faults->push_back(where + "lesson " + std::to_string(last) + " has more than 20 nouns");
        checknounentry(e, where, faults);
        if (e.lesson < 1 || e.lesson > maxlessons) {
            faults->push_back(where + "the lesson is not a number from 1 to 30");
        } else if (e.lesson < last) {
            faults->push_back(where + "lesson " + std::to_string(e.lesson) +
                              " comes after lesson " + std::to_string(last));
        } else if (e.lesson > last + 1) {
            faults->push_back(where + "lesson " + std::to_string(e.lesson) + " skips lesson " +
                              std::to_string(last + 1));
        }
        // After a gap `last` jumps to the new lesson, so lessons 1, 3, 3 give one fault, not two.
        // Going back leaves it alone: in 3, 2, 2 both nouns of lesson 2 are reported.
        if (e.lesson > last) {
            last = e.lesson;
            englishlines.clear();
        }
        // Nouns are compared exactly and across all lessons; the English is compared in lower case
        // and only within the current lesson, so "Table" and "table" clash there.
        auto [n, newnoun] = nounlines.emplace(e.noun, e.line);
        if (!newnoun)
            faults->push_back(where + "the noun \"" + toutf8(e.noun) + "\" is already on " +
                              prefix + std::to_string(n->second));
        auto [g, newenglish] = englishlines.emplace(lowered(e.english), e.line);
        if (!newenglish)
            faults->push_back(where + "the English \"" + toutf8(e.english) +
                              "\" is already used in this lesson on " + prefix +
                              std::to_string(g->second));
    }
}

// The article digit has no separator after it: the first noun might give
// "1Tisch/1/table//Tische/1" and a line feed. Nothing is escaped, so a "/" inside a text would
// shift the fields; checktext reports those beforehand.
std::string nountext(const std::vector<nounentry> &entries)
{
    std::string text;
    int number = 0;
    for (const auto &e : entries) {
        text += static_cast<char>('0' + e.art);
        text += e.noun + "/" + std::to_string(++number) + "/" + e.english + "/" + e.ending + "/" +
                e.plural + "/" + std::to_string(e.lesson) + "\n";
    }
    return text;
}

bool enciphertext(const std::string &text, std::string *stored, size_t *badpos)
{
    stored->clear();
    // Each byte is stored according to the running key position, so a text has to begin at
    // position 0 whatever was enciphered before.
    fixcharpos = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Umlauts are above 127, and a signed char would make them negative: ä is 132 in code page
        // 437 but would arrive as -124.
        int16_t s = fixoutchar(static_cast<unsigned char>(text[i]));
        if (s < 0) {
            *badpos = i;
            return false;
        }
        stored->push_back(static_cast<char>(s));
    }
    return true;
}

// Each key byte is chosen independently, by drawing random values until one can store every byte
// its position may meet. `key` is written only on success. fixcharpos is left moved, which does
// not disturb enciphertext because it sets the position itself.
bool freshkey(const std::string &text, int8_t key[40])
{
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    if (sodium_init() < 0) return false;
    // The bytes each key byte has to store: those of the text, and every byte a list can hold,
    // so that the key keeps working when the list is edited and encoded again.
    std::set<unsigned char> slot[40];
    for (auto &s : slot) {
        s.insert('\n');
        for (unsigned char c = 32; c < 127; ++c) s.insert(c);
        for (const uint8_t g : germanletters) s.insert(g);
    }
    // Text byte i meets key byte i % 40: bytes 0, 40 and 80 all go to slot 0.
    for (size_t i = 0; i < text.size(); ++i)
        slot[i % 40].insert(static_cast<unsigned char>(text[i]));
    int8_t saved[40];
    int8_t chosen[40];
    // fixoutchar reads the global key, so candidates are tried in codeing itself and the caller's
    // key has to be put back afterwards.
    std::copy(codeing, codeing + 40, saved);
    bool found = true;
    for (int j = 0; j < 40 && found; ++j) {
        found = false;
        // The limit keeps a position that no value suits from looping forever; `found` then stays
        // false and ends the outer loop too.
        for (int tries = 0; tries < 10000 && !found; ++tries) {
            // Shifts 0..255 to -128..127, the full range of a signed key byte.
            codeing[j] = static_cast<int8_t>(static_cast<int>(randombytes_uniform(256)) - 128);
            found = true;
            for (unsigned char p : slot[j]) {
                // fixoutchar advances the position on each call, so it is set back to j before
                // every byte tested.
                fixcharpos = static_cast<int16_t>(j);
                if (fixoutchar(p) < 0) {
                    found = false;
                    break;
                }
            }
        }
        chosen[j] = codeing[j];
    }
    // Restored whether or not a key was found, and before `key` is written, so a caller may pass
    // codeing itself as `key`.
    std::copy(saved, saved + 40, codeing);
    if (found) std::copy(chosen, chosen + 40, key);
    return found;
}

std::vector<nounentry> tableentries()
{
    std::vector<nounentry> entries;
    // level[lesson] is a lesson's first record and level[lesson + 1] the record after its last: 1
    // and 21 mean records 1 to 20. A zero there ends the table, and the last lesson reads
    // level[31].
    for (int16_t lesson = 1; lesson <= maxlessons && level[lesson + 1] > 0; ++lesson) {
        for (int16_t i = level[lesson]; i < level[lesson + 1]; ++i) {
            const nounelement &n = datatree[i];
            nounentry e;
            e.line = i;
            e.art = n.art;
            // A std::string must not be built from a null pointer, so a missing text becomes "".
            e.noun = n.noun ? n.noun : "";
            e.english = n.english ? n.english : "";
            e.ending = n.special ? n.special : "";
            e.plural = n.plural ? n.plural : "";
            e.lesson = lesson;
            entries.push_back(e);
        }
    }
    return entries;
}

std::string listtext(const std::vector<nounentry> &entries)
{
    std::string text;
    for (const auto &e : entries) {
        // A number outside 1 to 3 must not index the array; the "?" keeps the line at six fields,
        // and parsenounlist would refuse it as an article.
        text += (e.art >= 1 && e.art <= 3) ? articles[e.art - 1] : "?";
        // The fields must stay in the order parsenounlist reads them, so that a written list can
        // be parsed again.
        for (const std::string *field : {&e.noun, &e.english, &e.ending, &e.plural}) {
            text += '\t';
            text += toutf8(*field);
        }
        text += '\t';
        text += std::to_string(e.lesson);
        text += '\n';
    }
    return text;
}
