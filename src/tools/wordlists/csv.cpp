// CSV and tab-separated word lists: finding the separator, reading RFC 4180 records with the
// line each starts on, naming the columns from a header, --columns or the flash-card export's
// header lines, and grouping the rows by their lesson column.
#include "tools/wordlists/csv.h"

#include <algorithm>
#include <map>

#include "charset/charset.h"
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

// Splits `text` from `from` into RFC 4180 records; '#' lines outside quotes are comments.
bool splitrecords(const std::string &name, const std::string &text, size_t from, int32_t line,
                  char sep, std::vector<record> *records, std::string *error)
{
    while (from < text.size()) {
        record r;
        r.line = line;
        if (text[from] == '#') {  // a comment line
            size_t end = text.find('\n', from);
            from = end == std::string::npos ? text.size() : end + 1;
            ++line;
            continue;
        }
        std::string field;
        bool quoted = false, wasquoted = false;
        int32_t quoteline = line;
        size_t i = from;
        for (; i < text.size(); ++i) {
            char c = text[i];
            if (quoted) {
                if (c == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n') ++line;
                    field += c;
                }
                continue;
            }
            if (c == '"' && trimmed(field).empty() && !wasquoted) {
                field.clear();
                quoted = wasquoted = true;
                quoteline = line;
            } else if (c == sep) {
                r.fields.push_back(wasquoted ? field : trimmed(field));
                field.clear();
                wasquoted = false;
            } else if (c == '\n') {
                break;
            } else if (c != '\r' || (i + 1 < text.size() && text[i + 1] != '\n')) {
                field += c;
            }
        }
        if (quoted) {
            *error = name + ":" + std::to_string(quoteline) + ": a quoted field is not closed";
            return false;
        }
        r.fields.push_back(wasquoted ? field : trimmed(field));
        from = i + 1;
        ++line;
        bool blank = std::all_of(r.fields.begin(), r.fields.end(),
                                 [](const std::string &f) { return f.empty(); });
        if (!blank) records->push_back(r);
    }
    return true;
}

// Flash-card exports may hold HTML: tags go, the common entities become their characters.
std::string plaintext(const std::string &html)
{
    std::string out;
    for (size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '<') {
            size_t end = html.find('>', i);
            if (end == std::string::npos) break;
            i = end;
            continue;
        }
        if (html[i] == '&') {
            static const std::pair<const char *, const char *> entities[] = {
                {"&amp;", "&"}, {"&lt;", "<"},   {"&gt;", ">"},   {"&quot;", "\""},
                {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "},
            };
            bool done = false;
            for (const auto &[from, to] : entities)
                if (html.compare(i, std::char_traits<char>::length(from), from) == 0) {
                    out += to;
                    i += std::char_traits<char>::length(from) - 1;
                    done = true;
                    break;
                }
            if (done) continue;
        }
        out += html[i];
    }
    return trimmed(out);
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

// The separator of the first data line: a tab when it holds one, else the commoner of ';' and ','.
char guessseparator(const std::string &text, size_t from)
{
    while (from < text.size() && text[from] == '#') {
        size_t end = text.find('\n', from);
        from = end == std::string::npos ? text.size() : end + 1;
    }
    size_t tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (size_t i = from; i < text.size() && (quoted || text[i] != '\n'); ++i) {
        char c = text[i];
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

}  // namespace

bool readcsv(const std::string &name, const std::string &text, const std::string &columns,
             std::vector<wordgroup> *groups, std::string *error)
{
    if (text.compare(0, 2, "\xff\xfe") == 0 || text.compare(0, 2, "\xfe\xff") == 0) {
        *error = name + ": saved as UTF-16; save it as UTF-8 (with or without a byte order mark)";
        return false;
    }
    size_t from = text.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;
    int32_t line = 1;

    // Header lines of a flash-card export ("#separator:tab", "#html:true", "#deck column:3"),
    // and a spreadsheet's "sep=;".
    char sep = 0;
    bool html = false;
    std::map<size_t, bool> metacolumns;  // 0-based column -> true for the deck (the lesson)
    std::vector<std::string> headernames;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(from, end - from);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        std::string key, value;
        if (line == 1 && lowered(l).rfind("sep=", 0) == 0 && l.size() == 5) {
            sep = l[4];
        } else if (l.size() > 1 && l[0] == '#' && l[1] != ' ' && l.find(':') != std::string::npos) {
            key = lowered(trimmed(l.substr(1, l.find(':') - 1)));
            value = l.substr(l.find(':') + 1);
            if (key == "separator") {
                sep = separatornamed(value);
                if (!sep) {
                    *error = name + ":" + std::to_string(line) + ": unknown separator \"" +
                             printable(value) + "\"";
                    return false;
                }
            } else if (key == "html") {
                html = lowered(trimmed(value)) == "true";
            } else if (key == "deck column" || key == "tags column" || key == "notetype column" ||
                       key == "guid column") {
                const std::string number = trimmed(value);
                if (number.empty() || number.size() > 3 ||
                    number.find_first_not_of("0123456789") != std::string::npos ||
                    std::stoi(number) < 1) {
                    *error = name + ":" + std::to_string(line) + ": \"" + printable(value) +
                             "\" is not a column number from 1 to 999";
                    return false;
                }
                metacolumns[static_cast<size_t>(std::stoi(number) - 1)] = key == "deck column";
            } else if (key == "columns") {
                headernames.push_back(value);
            } else {
                break;  // an ordinary comment: the data begins
            }
        } else {
            break;
        }
        from = end + 1;
        ++line;
    }
    if (!sep) sep = guessseparator(text, from);

    std::vector<record> records;
    if (!splitrecords(name, text, from, line, sep, &records, error)) return false;
    if (!headernames.empty()) {
        std::vector<record> header;
        std::string err;
        splitrecords(name, headernames.front(), 0, 1, sep, &header, &err);
        if (!header.empty())
            records.insert(records.begin(), header.front()), records.front().line = 0;
    }
    if (html)
        for (auto &r : records)
            for (auto &f : r.fields) f = plaintext(f);

    // The columns: named by --columns, by a header row, or by the export's deck column.
    std::vector<role> roles;
    auto looksheader = [&](const record &r) {
        bool noun = false, english = false;
        for (const auto &f : r.fields) {
            bool known = false;
            role x = rolenamed(f, &known);
            noun |= known && x == role::noun;
            english |= known && x == role::english;
        }
        return noun && english;
    };
    const bool headerrow = !records.empty() && looksheader(records.front());
    const bool skipfirst = !headernames.empty() || headerrow;
    if (!trimmed(columns).empty()) {
        std::vector<record> names;
        std::string err;
        splitrecords(name, columns, 0, 1, ',', &names, &err);
        std::vector<role> given;
        for (const auto &n : names.empty() ? std::vector<std::string>{} : names.front().fields) {
            bool known = false;
            role x = rolenamed(n, &known);
            if (!known || (n.empty())) {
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
            auto meta = metacolumns.find(col);
            if (meta != metacolumns.end())
                roles.push_back(meta->second ? role::lesson : role::none);
            else
                roles.push_back(given[k++]);
        }
    } else if (headerrow) {
        for (const auto &f : records.front().fields) {
            bool known = false;
            roles.push_back(rolenamed(f, &known));
        }
    } else {
        *error = name +
                 ": no header row names the columns; name them with --columns (for example "
                 "--columns article,noun,english,plural,lesson)";
        return false;
    }
    for (const auto &[col, deck] : metacolumns) {
        if (roles.size() <= col) roles.resize(col + 1, role::none);
        if (deck && std::find(roles.begin(), roles.end(), role::lesson) == roles.end())
            roles[col] = role::lesson;
    }
    // One column per role: the first that claims it.
    std::map<role, size_t> at;
    for (size_t c = 0; c < roles.size(); ++c)
        if (roles[c] != role::none) at.emplace(roles[c], c);
    if (!at.count(role::noun)) {
        *error = name + ": no column holds the German noun (name it noun or german)";
        return false;
    }
    if (!at.count(role::english)) {
        *error = name + ": no column holds the English (name it english)";
        return false;
    }

    // Rows into words, grouped by lesson: by number when every lesson is a number, else in
    // the order the lessons first appear.
    std::vector<std::string> lessonorder;
    std::map<std::string, wordgroup> bylesson;
    bool numbered = true;
    for (size_t i = skipfirst ? 1 : 0; i < records.size(); ++i) {
        const record &r = records[i];
        auto field = [&](role x) {
            auto c = at.find(x);
            return c != at.end() && c->second < r.fields.size() ? r.fields[c->second]
                                                                : std::string();
        };
        wordcandidate w;
        w.german = field(role::noun);
        w.english = field(role::english);
        w.article = field(role::article);
        w.plural = field(role::plural);
        w.endinggiven = at.count(role::ending) > 0;
        w.ending = field(role::ending);
        w.where = "line " + std::to_string(r.line) +
                  (trimmed(w.german).empty() ? "" : " \"" + printable(trimmed(w.german)) + "\"");
        std::string lesson = trimmed(field(role::lesson));
        if (!bylesson.count(lesson)) {
            lessonorder.push_back(lesson);
            bylesson[lesson].name = lesson;
            if (lesson.empty() || lesson.size() > 6 ||
                lesson.find_first_not_of("0123456789") != std::string::npos)
                numbered = numbered && lesson.empty();
        }
        bylesson[lesson].words.push_back(w);
    }
    if (numbered) {
        std::stable_sort(lessonorder.begin(), lessonorder.end(),
                         [](const std::string &a, const std::string &b) {
                             if (a.empty() || b.empty()) return !a.empty() && b.empty();
                             return std::stoi(a) < std::stoi(b);
                         });
    }
    groups->clear();
    for (const auto &l : lessonorder) {
        wordgroup g = bylesson[l];
        if (numbered) g.name = l.empty() ? "" : "lesson " + l + " of the file";
        groups->push_back(g);
    }
    return true;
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
