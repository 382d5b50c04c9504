// CSV and tab-separated word lists: finding the separator, reading RFC 4180 records with the
// line each starts on, naming the columns from a header, --columns or the flash-card export's
// header lines, and grouping the rows by their lesson column.
#include "tools/wordlists/csv.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "charset/charset.h"
#include "storage/nouns/nounlist.h"
#include "tools/wordlists/html.h"
#include "tools/wordlists/wordfiles.h"

namespace {

enum class role { none, article, noun, english, ending, plural, lesson };

// The role a header cell or a --columns name stands for; `known` is false for a name that
// means nothing here.
role rolenamed(const std::string &name, bool *known)
{
    static const std::map<std::string, role> names = {
        {"article", role::article},
        {"artikel", role::article},
        {"gender", role::article},
        {"genus", role::article},
        {"geschlecht", role::article},
        {"der/die/das", role::article},
        {"noun", role::noun},
        {"german", role::noun},
        {"deutsch", role::noun},
        {"nomen", role::noun},
        {"substantiv", role::noun},
        {"singular", role::noun},
        {"wort", role::noun},
        {"word", role::noun},
        {"english", role::english},
        {"englisch", role::english},
        {"translation", role::english},
        {"\xc3\xbc"
         "bersetzung",
         role::english},
        {"meaning", role::english},
        {"bedeutung", role::english},
        {"ending", role::ending},
        {"accusative", role::ending},
        {"accusative ending", role::ending},
        {"akkusativ", role::ending},
        {"endung", role::ending},
        {"plural", role::plural},
        {"mehrzahl", role::plural},
        {"lesson", role::lesson},
        {"lektion", role::lesson},
        {"deck", role::lesson},
        {"chapter", role::lesson},
        {"kapitel", role::lesson},
        {"unit", role::lesson},
        {"-", role::none},
        {"skip", role::none},
        {"ignore", role::none},
    };
    auto it = names.find(lowered(trimmed(name)));
    *known = it != names.end();
    return *known ? it->second : role::none;
}

struct record {
    int32_t line = 0;
    std::vector<std::string> fields;
};

// The lines of the input one at a time, within the size limits, checked to be UTF-8 (or read
// as Windows-1252), without their line ends and the byte order mark.
struct linesource {
    std::istream *in = nullptr;
    std::string name;
    bool cp1252 = false;
    int32_t line = 0;  // of the line last read
    uint64_t bytes = 0;
};

bool nextline(linesource *src, std::string *l, std::string *error)
{
    l->clear();
    std::streambuf *sb = src->in->rdbuf();
    if (sb->sgetc() == std::char_traits<char>::eof()) return false;
    ++src->line;
    for (int c; (c = sb->sbumpc()) != std::char_traits<char>::eof() && c != '\n';) {
        l->push_back(static_cast<char>(c));
        if (l->size() > maxlinebytes) {
            *error = src->name + ":" + std::to_string(src->line) +
                     ": the line is longer than 64 KiB, too long for a word list";
            return false;
        }
    }
    src->bytes += l->size() + 1;
    if (src->bytes > maxinputbytes + 1) {
        *error = src->name + ": larger than 50 MiB, too large for a word list";
        return false;
    }
    if (src->line == 1 && (l->compare(0, 2, "\xff\xfe") == 0 || l->compare(0, 2, "\xfe\xff") == 0 ||
                           l->find('\0') != std::string::npos)) {
        *error =
            src->name + ": saved as UTF-16; save it as UTF-8 (with or without a byte order mark)";
        return false;
    }
    if (src->line == 1 && l->compare(0, 3, "\xef\xbb\xbf") == 0) l->erase(0, 3);
    if (!l->empty() && l->back() == '\r') l->pop_back();
    if (src->cp1252) {
        *l = fromcp1252(*l);
        return true;
    }
    int32_t badline = 0, column = 0;
    unsigned char bad = 0;
    if (!isutf8(*l, &badline, &column, &bad)) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", bad);
        *error = src->name + ":" + std::to_string(src->line) + ":" + std::to_string(column) +
                 ": the file is not UTF-8 (byte " + byte +
                 " here, as Latin-1 or Windows-1252 would save an umlaut); save it as UTF-8, or "
                 "give --encoding cp1252 to read it as Windows-1252";
        return false;
    }
    return true;
}

// One RFC 4180 record that starts with the line `first`, reading further lines while a
// quoted field is open.
bool readrecord(linesource *src, std::string first, char sep, record *r, std::string *error)
{
    r->line = src->line;
    r->fields.clear();
    std::string field;
    bool quoted = false, wasquoted = false;
    int32_t quoteline = src->line;
    std::string text = std::move(first);
    for (size_t i = 0;; ++i) {
        if (i == text.size()) {
            if (!quoted) break;
            field += '\n';
            if (field.size() > 4 * maxlinebytes || !nextline(src, &text, error)) {
                if (error->empty())
                    *error = src->name + ":" + std::to_string(quoteline) +
                             ": a quoted field is not closed";
                return false;
            }
            i = static_cast<size_t>(-1);
            continue;
        }
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == '"' && trimmed(field).empty() && !wasquoted) {
            field.clear();
            quoted = wasquoted = true;
            quoteline = src->line;
        } else if (c == sep) {
            r->fields.push_back(wasquoted ? field : trimmed(field));
            field.clear();
            wasquoted = false;
        } else {
            field += c;
        }
    }
    r->fields.push_back(wasquoted ? field : trimmed(field));
    return true;
}

bool blankrecord(const record &r)
{
    return std::all_of(r.fields.begin(), r.fields.end(),
                       [](const std::string &f) { return f.empty(); });
}

// The fields of one line of text (a --columns value, a "#columns:" header).
std::vector<std::string> splitline(const std::string &text, char sep)
{
    std::istringstream in(text);
    linesource src;
    src.in = &in;
    std::string l, error;
    record r;
    if (nextline(&src, &l, &error)) readrecord(&src, l, sep, &r, &error);
    return r.fields;
}

char separatornamed(const std::string &value)
{
    std::string v = lowered(trimmed(value));
    if (v == "tab" || v == "\t") return '\t';
    if (v == "comma" || v == ",") return ',';
    if (v == "semicolon" || v == ";") return ';';
    if (v == "pipe" || v == "|") return '|';
    if (v == "colon" || v == ":") return ':';
    if (v == "space" || v == " ") return ' ';
    return 0;
}

// The separator of a data line: a tab when it holds one, else the commoner of ';' and ','.
char guessseparator(const std::string &l)
{
    size_t tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (char c : l) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\t')
            ++tabs;
        else if (!quoted && c == ';')
            ++semicolons;
        else if (!quoted && c == ',')
            ++commas;
    }
    if (tabs) return '\t';
    return semicolons > commas ? ';' : ',';
}

// What the header lines of a flash-card export ("#separator:tab", "#html:true",
// "#deck column:3") and a spreadsheet's "sep=;" say.
struct csvheader {
    char sep = 0;
    std::map<size_t, bool> metacolumns;  // 0-based column -> true for the deck (the lesson)
    std::vector<std::string> names;      // "#columns:" lines
};

// Reads the header lines; *first is the line after them (false: the file ends before one).
bool readheader(linesource *src, csvheader *h, std::string *first, bool *more, std::string *error)
{
    *more = false;
    std::string l;
    while (nextline(src, &l, error)) {
        if (src->line == 1 && lowered(l).rfind("sep=", 0) == 0 && l.size() == 5) {
            h->sep = l[4];
            continue;
        }
        if (!(l.size() > 1 && l[0] == '#' && l[1] != ' ' && l.find(':') != std::string::npos)) {
            *first = l;
            *more = true;
            return true;
        }
        const std::string key = lowered(trimmed(l.substr(1, l.find(':') - 1)));
        const std::string value = l.substr(l.find(':') + 1);
        const std::string at = src->name + ":" + std::to_string(src->line) + ": ";
        if (key == "separator") {
            h->sep = separatornamed(value);
            if (!h->sep) {
                *error = at + "unknown separator \"" + printable(value) + "\"";
                return false;
            }
        } else if (key == "html") {
            // Fields are read as HTML where they hold markup, whatever this says.
        } else if (key == "deck column" || key == "tags column" || key == "notetype column" ||
                   key == "guid column") {
            const std::string number = trimmed(value);
            if (number.empty() || number.size() > 3 ||
                number.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(number) < 1) {
                *error = at + "\"" + printable(value) + "\" is not a column number from 1 to 999";
                return false;
            }
            h->metacolumns[static_cast<size_t>(std::stoi(number) - 1)] = key == "deck column";
        } else if (key == "columns") {
            h->names.push_back(value);
        } else {
            *first = l;  // an ordinary comment: the data begins
            *more = true;
            return true;
        }
    }
    return error->empty();
}

bool looksheader(const record &r)
{
    bool noun = false, english = false;
    for (const auto &f : r.fields) {
        bool known = false;
        role x = rolenamed(f, &known);
        noun |= known && x == role::noun;
        english |= known && x == role::english;
    }
    return noun && english;
}

// The role of each column: named by --columns, by a header row, or by the export's deck
// column; false with the message when nothing names the noun and the English.
bool columnroles(const std::string &name, const std::string &columns, const csvheader &h,
                 const record *headerrow, std::map<role, size_t> *at, std::string *error)
{
    std::vector<role> roles;
    if (!trimmed(columns).empty()) {
        std::vector<role> given;
        for (const auto &n : splitline(columns, ',')) {
            bool known = false;
            role x = rolenamed(n, &known);
            if (!known || n.empty()) {
                *error = "--columns: \"" + printable(n) +
                         "\" is not a column name (article, noun, english, ending, plural, lesson "
                         "or - to skip)";
                return false;
            }
            given.push_back(x);
        }
        // The export's own columns (deck, tags, ...) keep their places; the names go to the rest.
        size_t k = 0;
        for (size_t col = 0; k < given.size(); ++col) {
            auto meta = h.metacolumns.find(col);
            if (meta != h.metacolumns.end())
                roles.push_back(meta->second ? role::lesson : role::none);
            else
                roles.push_back(given[k++]);
        }
    } else if (headerrow) {
        for (const auto &f : headerrow->fields) {
            bool known = false;
            roles.push_back(rolenamed(f, &known));
        }
    } else {
        *error = name +
                 ": no header row names the columns; name them with --columns (for example "
                 "--columns article,noun,english,plural,lesson)";
        return false;
    }
    for (const auto &[col, deck] : h.metacolumns) {
        if (roles.size() <= col) roles.resize(col + 1, role::none);
        if (deck && std::find(roles.begin(), roles.end(), role::lesson) == roles.end())
            roles[col] = role::lesson;
    }
    // One column per role: the first that claims it.
    for (size_t c = 0; c < roles.size(); ++c)
        if (roles[c] != role::none) at->emplace(roles[c], c);
    if (!at->count(role::noun)) {
        *error = name + ": no column holds the German noun (name it noun or german)";
        return false;
    }
    if (!at->count(role::english)) {
        *error = name + ": no column holds the English (name it english)";
        return false;
    }
    return true;
}

// One row as a word for the builder.
void addrow(wordbuilder *b, const record &r, const std::map<role, size_t> &at)
{
    if (buildfull(*b)) {  // only counted: no markup is read for it
        auto c = at.find(role::noun);
        const std::string german =
            c != at.end() && c->second < r.fields.size() ? r.fields[c->second] : "";
        pastfull(b, "line " + std::to_string(r.line) +
                        (german.empty() ? "" : " \"" + printable(german) + "\""));
        return;
    }
    auto field = [&](role x) {
        auto c = at.find(x);
        return c != at.end() && c->second < r.fields.size() ? fieldtext(r.fields[c->second])
                                                            : std::string();
    };
    wordcandidate w;
    w.english = field(role::english);
    // Rows without English are never taken; past the 20 lines that name them, only counted.
    if (w.english.empty() && leftoutcounted(b)) return;
    w.german = field(role::noun);
    w.article = field(role::article);
    w.plural = field(role::plural);
    w.endinggiven = at.count(role::ending) > 0;
    w.ending = field(role::ending);
    const std::string german = trimmed(w.german.substr(0, w.german.find('\n')));
    w.where =
        "line " + std::to_string(r.line) + (german.empty() ? "" : " \"" + printable(german) + "\"");
    // A lesson name that is not UTF-8 (read as Windows-1252 it always is) names no lesson.
    std::string lesson = trimmed(field(role::lesson));
    addword(b, lesson, lesson, w);
}

}  // namespace

bool readcsv(const std::string &name, std::istream &in, const std::string &columns,
             const std::string &encoding, wordbuilder *b, std::string *error)
{
    linesource src;
    src.in = &in;
    src.name = name;
    src.cp1252 = encoding == "cp1252";
    csvheader h;
    std::string l;
    bool more = false;
    if (!readheader(&src, &h, &l, &more, error)) return false;
    // Comment lines before the first data line; the separator is that line's.
    while (more && !l.empty() && l[0] == '#') more = nextline(&src, &l, error);
    if (!error->empty()) return false;
    if (!h.sep) h.sep = more ? guessseparator(l) : ',';

    // The first record: the header row, or the first data row.
    record header, first, r;
    const record *headerrow = nullptr;
    bool pending = false;  // `first` is a data row still to be taken
    if (!h.names.empty()) {
        header.fields = splitline(h.names.front(), h.sep);
        headerrow = &header;
    }
    if (more) {
        if (!readrecord(&src, l, h.sep, &first, error)) return false;
        if (!headerrow && looksheader(first))
            headerrow = &first;
        else
            pending = true;
    }
    std::map<role, size_t> at;
    if (!columnroles(name, columns, h, headerrow && looksheader(*headerrow) ? headerrow : nullptr,
                     &at, error))
        return false;
    if (pending && !blankrecord(first)) addrow(b, first, at);
    while (nextline(&src, &l, error)) {
        if (!l.empty() && l[0] == '#') continue;  // a comment line
        if (!readrecord(&src, l, h.sep, &r, error)) return false;
        if (blankrecord(r)) continue;
        addrow(b, r, at);
    }
    return error->empty();
}

namespace {

std::string csvfield(const std::string &s)
{
    if (s.find_first_of(",\"\r\n") == std::string::npos &&
        (s.empty() || (s.front() != ' ' && s.back() != ' ')))
        return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string csvtext(const std::vector<nounentry> &entries)
{
    static const char *articles[] = {"der", "die", "das"};
    std::string out = "article,noun,english,ending,plural,lesson\r\n";
    for (const auto &e : entries) {
        out += std::string(articles[(e.art - 1) % 3]) + "," + csvfield(toutf8(e.noun)) + "," +
               csvfield(toutf8(e.english)) + "," + csvfield(toutf8(e.ending)) + "," +
               csvfield(toutf8(e.plural)) + "," + std::to_string(e.lesson) + "\r\n";
    }
    return out;
}
