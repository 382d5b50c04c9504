// Reading the dictionary's nouns and measuring the candidate patterns over them.
#include "tools/patterns/measure.h"

#include <cstdio>

#include "charset/charset.h"

namespace {

// Strips spaces only, at both ends; text made of nothing but spaces gives "".
std::string trim(const std::string &s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A capital followed by small letters only (ä ö ü ß among them).
bool nounword(const std::string &cp437)
{
    // One byte is one letter in code page 437, so the bytes can be tested singly. A space, hyphen
    // or second capital fails the loop below, which drops phrases and abbreviations.
    if (cp437.size() < 2 || !iscapital(static_cast<uint8_t>(cp437[0]))) return false;
    for (size_t i = 1; i < cp437.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(cp437[i]);
        if (!(b >= 'a' && b <= 'z') && b != smallae && b != smalloe && b != smallue && b != sharps)
            return false;
    }
    return true;
}

// `letters` must already be small, because only the noun's side is folded here. For "ung" and
// "Zeitung" the comparison starts at 7 - 3 = 4; a beginning starts at 0.
bool covers(const std::string &letters, bool ending, const std::string &noun)
{
    // Equal length is refused too, so a noun that is nothing but the pattern does not count.
    if (letters.size() >= noun.size()) return false;
    const size_t from = ending ? noun.size() - letters.size() : 0;
    for (size_t i = 0; i < letters.size(); ++i)
        if (static_cast<char>(smallletter(static_cast<uint8_t>(noun[from + i]))) != letters[i])
            return false;
    return true;
}

}  // namespace

// Returns at least one part, and keeps empty ones: "a; ; b" cut at "; " gives "a", "" and "b".
// `by` must not be empty, or `from` would never advance.
std::vector<std::string> splitdictionary(const std::string &s, const std::string &by)
{
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t at = s.find(by, from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + by.size();
    }
}

dictionaryterm parsedictionaryterm(const std::string &text)
{
    dictionaryterm t;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A slash opens an abbreviation only at the start or after a space; one inside a word, or
        // without a partner, stays in the text.
        if (c == '/' && depth == 0 && (i == 0 || text[i - 1] == ' ')) {
            const size_t close = text.find('/', i + 1);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        if (c == '{' && depth == 0) {
            const size_t close = text.find('}', i);
            // An unclosed brace ends the term, keeping the word and tags read so far.
            if (close == std::string::npos) break;
            for (const auto &g : splitdictionary(text.substr(i + 1, close - i - 1), ","))
                t.tags.insert(trim(g));
            i = close;
            continue;
        }
        // Depth rises before the append and falls after it, so neither bracket reaches the word.
        // All three bracket kinds share one counter, and braces or slashes inside a note are not
        // interpreted.
        if (c == '(' || c == '[' || c == '<') ++depth;
        if (depth == 0) t.word += c;
        if ((c == ')' || c == ']' || c == '>') && depth > 0) --depth;
    }
    t.word = trim(t.word);
    for (const char *article : {"der ", "die ", "das "})
        if (t.word.rfind(article, 0) == 0) t.word = t.word.substr(4);
    return t;
}

std::map<std::string, uint8_t> dictionarynouns(std::istream &in)
{
    // Bits are 1 for m, 2 for f and 4 for n, joined over all lines before any word is judged.
    // "See" with {m} on one line and {f} on another ends as 3.
    std::map<std::string, uint8_t> genders;  // word -> gender bits
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t sides = line.find(" :: ");
        if (sides == std::string::npos) continue;
        for (const auto &group : splitdictionary(line.substr(0, sides), " | "))
            for (const auto &text : splitdictionary(group, "; ")) {
                const dictionaryterm t = parsedictionaryterm(text);
                const uint8_t g = (t.tags.count("m") ? 1 : 0) | (t.tags.count("f") ? 2 : 0) |
                                  (t.tags.count("n") ? 4 : 0);
                std::string cp437, bad;
                if (g == 0 || !tocp437(t.word, &cp437, &bad) || !nounword(cp437)) continue;
                genders[cp437] |= g;
            }
    }
    std::map<std::string, uint8_t> nouns;
    // Only a single bit survives, turned into the article number: 1, 2 and 4 become 1, 2 and 3.
    for (const auto &[w, g] : genders)
        if (g == 1 || g == 2 || g == 4) nouns[w] = g == 1 ? 1 : g == 2 ? 2 : 3;
    return nouns;
}

// The hyphen's place tells the kind: in front for an ending, behind for a beginning. The order
// here is the order of the table's rows.
const std::vector<std::string> &candidatepatterns()
{
    // Endings teachers give for each gender, then the one common beginning.
    static const std::vector<std::string> all = {
        // die
        "-e", "-ie", "-ei", "-ung", "-heit", "-keit", "-schaft", "-ion", "-t\xc3\xa4t", "-ik",
        "-ur", "-enz", "-anz", "-in", "-ade", "-age", "-ette", "-itis", "-ose", "-ine",
        // das
        "-chen", "-lein", "-ment", "-um", "-tum", "-ma", "-nis", "-o", "-ett", "-il",
        // der
        "-ling", "-ismus", "-ist", "-or", "-ant", "-ent", "-ich", "-ig", "-eur", "-ier", "-ast",
        "-er", "-el", "-en",
        // beginnings
        "Ge-"};
    return all;
}

// Patterns are counted independently, so a noun in "-ung" may also count elsewhere: "Batterie"
// falls under both "-e" and "-ie". The article values index `byart` and must be 1 to 3.
std::vector<patterncount> measurepatterns(const std::map<std::string, uint8_t> &nouns)
{
    std::vector<patterncount> counts;
    for (const auto &name : candidatepatterns()) {
        const bool ending = name[0] == '-';
        std::string letters, bad;
        tocp437(ending ? name.substr(1) : name.substr(0, name.size() - 1), &letters, &bad);
        // "Ge" becomes "ge" here, to match the folded noun in `covers`.
        for (char &c : letters) c = static_cast<char>(smallletter(static_cast<uint8_t>(c)));
        patterncount pc;
        pc.name = name;
        for (const auto &[w, art] : nouns)
            if (covers(letters, ending, w)) {
                ++pc.covered;
                ++pc.byart[art];
            }
        counts.push_back(pc);
    }
    return counts;
}

std::string patterntable(const std::vector<patterncount> &counts, const std::string &version)
{
    static const char *const articles[4] = {"", "der", "die", "das"};
    std::string out =
        "# Gender patterns measured in Debian's German-English dictionary (package trans-de-en).\n"
        "# Made by: zendrill-nouns patterns /usr/share/trans/de-en > data/patterns.tsv\n";
    // Cuts the leading "# " off the version line, so a non-empty `version` needs at least two
    // characters.
    if (!version.empty()) out += "# Dictionary " + version.substr(2) + "\n";
    out +=
        "# One row a pattern and gender, tab-separated: pattern, article, share of the nouns\n"
        "# the pattern covers that take the article (per cent, cut to two decimals), nouns\n"
        "# covered. The trainer teaches the rows with at least 50 nouns and a 90 % share.\n";
    for (const auto &pc : counts)
        for (int art = 1; art <= 3; ++art) {
            // Integer division cuts rather than rounds: 2 of 3 gives 20000 / 3 = 6666, printed as
            // 66.66. The 64-bit product leaves room for large counts, and a pattern that covers
            // nothing gets 0.00 in its three rows.
            const int64_t hundredths = pc.covered ? int64_t{pc.byart[art]} * 10000 / pc.covered : 0;
            char share[16];
            std::snprintf(share, sizeof share, "%d.%02d", static_cast<int>(hundredths / 100),
                          static_cast<int>(hundredths % 100));
            out += pc.name + "\t" + articles[art] + "\t" + share + "\t" +
                   std::to_string(pc.covered) + "\n";
        }
    return out;
}

std::string dictionaryversion(std::istream &in)
{
    std::string line, version;
    // Looks only at the comment block at the top; if several version lines stand there, the last
    // wins.
    while (std::getline(in, line) && !line.empty() && line[0] == '#')
        if (line.rfind("# Version :: ", 0) == 0) version = line;
    // The loop may have hit the end of the file, and `seekg` fails while the fail bit is set, so
    // the state is cleared first. Rewinding lets `dictionarynouns` read the same stream from its
    // first line; the stream must be seekable.
    in.clear();
    in.seekg(0);
    return version;
}
