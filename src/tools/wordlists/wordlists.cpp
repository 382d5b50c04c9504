// The import and export sub-commands: their command lines and help, the input limits, and the
// result written only when the whole run has succeeded.
#include "tools/wordlists/wordlists.h"

#include <cstdio>
#include <cstring>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "storage/nouns/listcheck.h"
#include "storage/nouns/nounlist.h"
#include "tools/wordlists/csv.h"
#include "tools/wordlists/kvtml.h"
#include "tools/wordlists/wordbuild.h"
#include "tools/wordlists/wordfiles.h"
#include "version.h"

namespace {

// Goes to standard output for --help and to standard error through usage(). The literal is broken
// before "er" because a hex escape takes in every hex digit that follows it, so \xa8 with the e
// joined on would be read as one longer number.
const char importhelp[] =
    "usage: zendrill-nouns import FILE [-o LIST.tsv] [--columns COLUMNS] [--encoding cp1252]\n"
    "                             [--no-dictionary | --dictionary FILE]\n"
    "Reads the nouns of a vocabulary file and writes them as a noun list for\n"
    "`zendrill-nouns encode` (to standard output without -o).\n"
    "  FILE.kvtml   a kvtml 2.0 file with a German and an English side\n"
    "  FILE.csv, FILE.tsv, FILE.txt\n"
    "               comma-, semicolon- or tab-separated text, UTF-8, with a header row naming\n"
    "               the columns (article, noun or german, english, ending, plural, lesson) or\n"
    "               with --columns; flash-card exports with \"#separator:tab\" and\n"
    "               \"#deck column:N\" lines too (the deck gives the lessons)\n"
    "  -o LIST.tsv  write the list there (through a temporary file, so a failed run leaves\n"
    "               nothing behind)\n"
    "  --columns COLUMNS\n"
    "               the columns in order, separated by commas; - skips one\n"
    "               (for example --columns noun,english,plural,-,lesson)\n"
    "  --encoding cp1252\n"
    "               read a CSV saved as Windows-1252 (else a file that is not UTF-8 is refused)\n"
    "  --no-dictionary\n"
    "               take plurals and genders only from the file, not from the de-en\n"
    "               dictionary (/usr/share/trans/de-en, package trans-de-en)\n"
    "  --dictionary FILE\n"
    "               use FILE, in the de-en dictionary's format, as the dictionary\n"
    "German texts may hold the article before or after the noun (der Hund, Hund, der), the\n"
    "plural after it (der Hund, die Hunde; das Haus<br>die H\xc3\xa4user) and short plural forms\n"
    "(-e, -n, (-n), -, \xc2\xa8-e, -\xc2\xa8"
    "er), which are expanded where the result is certain.\n"
    "HTML entities and markup are decoded; [sound:...] and pictures are dropped.\n"
    "Words that are not nouns, or whose gender is not known, are left out and listed on\n"
    "standard error (the first 20, then how many more). A plural that is not known, an\n"
    "accusative ending the rules of the weak nouns cannot tell, and a second name for the same\n"
    "thing get a TODO comment line above the noun; a noun without its plural stays a comment\n"
    "until the plural is filled in. Lessons longer than 20 lines are cut into even parts;\n"
    "a lesson with fewer than three ready nouns (a Multiple choice question needs three\n"
    "different answers) waits as comments after the others.\n"
    "Exit status: 0 written, 1 refused (nothing written), 2 wrong command line.\n";

const char exporthelp[] =
    "usage: zendrill-nouns export LIST.tsv --to kvtml|csv [-o FILE]\n"
    "Writes a noun list (the format `zendrill-nouns encode` reads) for other programs\n"
    "(to standard output without -o).\n"
    "  --to kvtml   a kvtml 2.0 file: German and English sides, one lesson container per\n"
    "               lesson, each noun under its gender's word type with its plural\n"
    "  --to csv     comma-separated, UTF-8, with the header row\n"
    "               article,noun,english,ending,plural,lesson\n"
    "  -o FILE      write the result there (through a temporary file)\n"
    "Exit status: 0 written, 1 refused (nothing written), 2 wrong command line.\n";

// Returns the exit status for a wrong command line, so a caller can end with `return usage(...)`.
// The text goes to standard error because standard output may be carrying the list.
int usage(const char *help)
{
    std::fputs(help, stderr);
    return 2;
}

// `tail` must be given in lower case, since only the end of `s` is lowered: "ANIMALS.KVTML"
// matches ".kvtml".
bool endswith(const std::string &s, const char *tail)
{
    // The length is compared before the subtraction, because with a name shorter than the tail
    // `s.size() - n` would wrap round to a huge offset and substr would throw.
    size_t n = std::strlen(tail);
    return s.size() >= n && lowered(s.substr(s.size() - n)) == tail;
}

// An XML document by its name, or failing that by its first characters.
bool looksxml(const std::string &path, const std::string &text)
{
    if (endswith(path, ".kvtml") || endswith(path, ".xml")) return true;
    // A known text extension settles the matter before the contents are looked at, so a .csv whose
    // first cell begins with '<' is still read as CSV.
    if (endswith(path, ".csv") || endswith(path, ".tsv") || endswith(path, ".txt")) return false;
    // Steps over a UTF-8 byte order mark, which would otherwise hide the '<'. Text shorter than
    // three bytes compares unequal and starts at 0.
    size_t i = text.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    // Empty or blank text leaves i at the end and counts as not XML, so such a file goes to the
    // CSV reader.
    return i < text.size() && text[i] == '<';
}

// Reads an input within the limits; false after its one-line message.
bool readlimited(const std::string &path, std::string *text)
{
    // The size limit is applied while reading and the line limit afterwards, so on a false return
    // *text may already hold the file's contents.
    std::string error;
    if (!readinput(path, text, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    // longline counts from 1 and gives 0 when no line is too long, so the number found serves as
    // both the test and the place named in the message.
    if (int32_t line = longline(*text)) {
        std::fprintf(stderr, "%s:%d: the line is longer than 64 KiB, too long for a word list\n",
                     path.c_str(), line);
        return false;
    }
    return true;
}

// "1 noun", "2 nouns", "1 entry", "2 entries".
std::string counted(int32_t n, const std::string &what)
{
    // Zero takes the plural: "0 nouns". `what` must not be empty, as back() is called on it, and
    // the "ies" form suits only words with a consonant before the y, such as "entry".
    if (n == 1) return "1 " + what;
    if (what.back() == 'y')
        return std::to_string(n) + " " + what.substr(0, what.size() - 1) + "ies";
    return std::to_string(n) + " " + what + "s";
}

// The lesson titles a list gives in its "# Lesson N: TITLE" comments, as import writes them.
std::map<int, std::string> lessontitles(const std::string &list)
{
    std::map<int, std::string> titles;
    size_t from = 0;
    while (from < list.size()) {
        // A last line without a line end runs to the end of the text; `from` then passes the size
        // and the loop stops.
        size_t end = list.find('\n', from);
        if (end == std::string::npos) end = list.size();
        const std::string line = trimmed(list.substr(from, end - from));
        from = end + 1;
        if (line.rfind("# Lesson ", 0) != 0) continue;
        // Position 9 is just past "# Lesson ". For "# Lesson 12: Food" the first non-digit is at
        // 11, so the number is the two characters from 9 and the title starts at 13. A stop at 9
        // means no number, and one beyond 11 means three digits or more, which are refused; stoi
        // therefore cannot overflow. The tests on `digits` must come before compare, which throws
        // on a position past the end.
        size_t digits = line.find_first_not_of("0123456789", 9);
        if (digits == 9 || digits > 11 || digits == std::string::npos ||
            line.compare(digits, 2, ": ") != 0)
            continue;
        std::string title = printable(trimmed(line.substr(digits + 2)), 120);
        // emplace keeps the entry already there, so when a lesson number is repeated the first
        // title stands.
        if (!title.empty()) titles.emplace(std::stoi(line.substr(9, digits - 9)), title);
    }
    return titles;
}

}  // namespace

namespace {

// The words of the input through the builder: a kvtml read whole (its XML is a tree), a CSV
// line by line. False after the reader's one-line message.
bool readwords(const std::string &input, const std::string &columns, const std::string &encoding,
               const importoptions &options, buildresult *built)
{
    std::string error;
    inputbuffer file;
    if (!openinput(input, &file, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    wordbuilder b;
    // ahead() shows the file's start without taking it, so the CSV branch below still reads from
    // the first byte.
    if (looksxml(input, file.ahead())) {
        std::string text;
        // The tree reader needs the whole text, so the file is read again by its path instead of
        // through the open buffer.
        if (!readlimited(input, &text)) return false;
        // The builder is started before the reader fills it and finished only after the reader
        // succeeds. On each failure *built is left untouched.
        startbuild(&b, input, "kvtml", options);
        if (!readkvtml(input, &text, &b, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        *built = finishbuild(&b, false);
        return true;
    }
    // The stream only borrows the buffer. `file` is declared earlier, so it is destroyed after the
    // stream that uses it.
    std::istream in(&file);
    startbuild(&b, input, "CSV", options);
    if (!readcsv(input, in, columns, encoding, &b, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    // A stream sees a failed read as an ordinary end of input, so readcsv can succeed on a file
    // that broke off halfway. Without this test a shortened list would be written as if it were
    // complete.
    if (file.failed) {  // what was read is not the whole file
        std::fprintf(stderr, "%s: cannot be read\n", input.c_str());
        return false;
    }
    *built = finishbuild(&b, true);
    return true;
}

// The import's command line.
struct importargs {
    // "-" stands for standard output. An empty `encoding` means UTF-8 once importcommand has
    // returned -1.
    std::string input, output = "-", columns, encoding;
    importoptions options;
};

// Reads the command line into *args: -1 to go on, else the exit status (help, version or a
// wrong command line, said).
int importcommand(int argc, char **argv, importargs *args)
{
    std::string &input = args->input, &output = args->output, &columns = args->columns;
    std::string &encoding = args->encoding;
    // Tells an empty --columns value, which is refused below, from the option not being given at
    // all.
    bool hascolumns = false;
    importoptions &options = args->options;
    // Arguments are handled in order and the first that ends the run wins: `--help` after an
    // unknown option is never reached.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(importhelp, stdout);
            return 0;
        }
        if (a == "--version") {
            std::puts("zendrill-nouns " ZENDRILL_VERSION);
            return 0;
        }
        // An option that is last and lacks its value fails this test and drops through to the
        // unknown-option branch. The value is taken whatever it looks like, which is what lets `-o
        // -` work.
        if (a == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (a == "--columns" && i + 1 < argc) {
            columns = argv[++i];
            hascolumns = true;
        } else if (a.rfind("--columns=", 0) == 0) {
            // 10 is the length of "--columns=", as 11 is that of "--encoding=" below.
            columns = a.substr(10);
            hascolumns = true;
        } else if (a == "--encoding" && i + 1 < argc) {
            encoding = lowered(argv[++i]);
        } else if (a.rfind("--encoding=", 0) == 0) {
            encoding = lowered(a.substr(11));
        } else if (a == "--no-dictionary") {
            options.usedictionary = false;
        } else if (a == "--dictionary" && i + 1 < argc) {
            options.dictionarypath = argv[++i];
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            // A lone "-" is not treated as an option and falls through to be taken as the input
            // name.
            std::fprintf(stderr, "zendrill-nouns import: unknown option %s\n", a.c_str());
            return usage(importhelp);
        } else if (input.empty()) {
            input = a;
        } else {
            return usage(importhelp);
        }
    }
    if (input.empty() || output.empty()) return usage(importhelp);
    // Refuses a value made up only of spaces and commas, such as " , ,". One of dashes, such as
    // "-,-", passes here.
    if (hascolumns && columns.find_first_not_of(" ,") == std::string::npos) {
        std::fprintf(stderr, "--columns: no column names given\n");
        return 2;
    }
    if (encoding == "windows-1252") encoding = "cp1252";
    if (!encoding.empty() && encoding != "cp1252" && encoding != "utf-8" && encoding != "utf8") {
        std::fprintf(stderr, "--encoding: \"%s\" is not cp1252 or utf-8\n", encoding.c_str());
        return 2;
    }
    // From here on there are two cases only, "cp1252" or empty, so both spellings of UTF-8 act as
    // if the option had not been given.
    if (encoding != "cp1252") encoding.clear();
    return -1;
}

}  // namespace

int wordimport(int argc, char **argv)
{
    importargs args;
    // Zero is a finished run too (help or version), so the test is for 0 and above, and only -1
    // goes on.
    if (const int status = importcommand(argc, argv, &args); status >= 0) return status;
    const std::string &input = args.input, &output = args.output;
    buildresult built;
    // readwords has already printed its message, so nothing is added here.
    if (!readwords(input, args.columns, args.encoding, args.options, &built)) return 1;
    for (auto &line : built.notices) std::fprintf(stderr, "%s\n", line.c_str());
    for (auto &line : built.leftout) std::fprintf(stderr, "%s\n", line.c_str());
    // A list of nouns that only wait for their plurals is still worth writing: the teacher
    // fills them in.
    if (built.nouns == 0 && built.waiting == 0) {
        std::fprintf(stderr, "%s: no nouns to import%s\n", input.c_str(),
                     built.leftout.empty() ? "" : " (every entry is left out, as listed above)");
        return 1;
    }
    // What is written must be what `encode` takes; a fault here is the import's own.
    std::vector<std::string> faults;
    // When every noun is still waiting for its plural there are no ready entries to check, and the
    // list goes straight to writing.
    if (built.nouns > 0) {
        std::vector<nounentry> entries = parsenounlist(built.list, "imported list", &faults);
        checknounlist(entries, "imported list:", &faults);
        checkfit(entries, "imported list:", &faults);
        checkchoices(entries, "imported list:", &faults);
    }
    // The checks share one fault list and only its first entry is reported. This stands before
    // writeresult, so a faulty list leaves an existing output file as it was.
    if (!faults.empty()) {
        std::fprintf(stderr, "%s: the imported list breaks a rule (%s); nothing written\n",
                     input.c_str(), faults.front().c_str());
        return 1;
    }
    std::string error;
    if (!writeresult(output, built.list, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string summary = (output == "-" ? input : output) + ": " + counted(built.nouns, "noun") +
                          " in " + counted(built.lessons, "lesson") + ", " +
                          counted(built.leftoutcount, "entry") + " left out, " +
                          counted(built.todos, "TODO line");
    // Standard output carries the list itself when there is no -o.
    std::fprintf(output == "-" ? stderr : stdout, "%s\n", summary.c_str());
    return 0;
}

int wordexport(int argc, char **argv)
{
    // `to` has no default: left empty it fails the test after the loop, which makes --to
    // compulsory.
    std::string input, output = "-", to;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(exporthelp, stdout);
            return 0;
        }
        if (a == "--version") {
            std::puts("zendrill-nouns " ZENDRILL_VERSION);
            return 0;
        }
        if (a == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (a == "--to" && i + 1 < argc) {
            to = lowered(argv[++i]);
        } else if (a.rfind("--to=", 0) == 0) {
            to = lowered(a.substr(5));
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            std::fprintf(stderr, "zendrill-nouns export: unknown option %s\n", a.c_str());
            return usage(exporthelp);
        } else if (input.empty()) {
            input = a;
        } else {
            return usage(exporthelp);
        }
    }
    if (input.empty() || output.empty() || (to != "kvtml" && to != "csv")) return usage(exporthelp);

    std::string text;
    if (!readlimited(input, &text)) return 1;
    std::vector<std::string> faults;
    // Parsing and checking both finish before anything is reported, and every fault is printed,
    // since here the user's own list has to be mended. checkfit and checkchoices, which import
    // also runs, are not applied to an export.
    std::vector<nounentry> entries = parsenounlist(text, input, &faults);
    checknounlist(entries, input + ":", &faults);
    if (!faults.empty()) {
        for (const auto &f : faults) std::fprintf(stderr, "%s\n", f.c_str());
        return 1;
    }
    if (entries.empty()) {
        std::fprintf(stderr, "%s: holds no nouns\n", input.c_str());
        return 1;
    }
    std::string error;
    // The titles stand in comment lines, so they are picked out of the raw text and not out of the
    // entries. The CSV form is given none.
    if (!writeresult(output,
                     to == "kvtml" ? kvtmltext(entries, lessontitles(text)) : csvtext(entries),
                     &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // With "-" the result itself is on standard output, and a count line after it would become
    // part of the exported file.
    if (output != "-")
        std::printf("%s: %s\n", output.c_str(),
                    counted(static_cast<int32_t>(entries.size()), "noun").c_str());
    return 0;
}
