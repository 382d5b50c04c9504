// The noun data file: finding it and its key, deciphering it with the running key and parsing
// its records into datatree and the lesson index level. Files that break the rules are refused.
#include "storage/nouns/nounfile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "model/state/state.h"
#include "platform/platform.h"
#include "storage/files/atomicfile.h"
#include "storage/files/readfile.h"

int8_t codeing[40];
int16_t fixcharpos;
FILE *nounfaults = stdout;

namespace {

constexpr int16_t maxrecords = 600;
constexpr int16_t maxlessons = 30;
constexpr int16_t maxfield = 80;
constexpr int16_t slash = 47;
constexpr int16_t linefeed = 10;

// Field buffer used when the start-up has not allocated cheesewhiz (the tool, the fuzzer).
char fieldbuffer[maxfield + 1];

// Why a read stopped; readnouns turns it into the one line it prints.
enum class fault {
    none,
    ended,
    toolong,
    toomany,
    above30,
    skipped,
    article,
    number,
    lesson,
    nolesson,
    lesson0
};

// The next byte of the stored stream with carriage returns dropped; -1 at the end of the file
// or at a Ctrl-Z.
int nextstored(FILE *f)
{
    int c;
    do c = std::getc(f);
    while (c == 13);
    if (c == EOF || c == 26) return -1;
    return c;
}

bool isdigitvalue(int16_t v)
{
    return v >= '0' && v <= '9';
}

bool sameletters(const std::string &a, const char *b)
{
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int hexvalue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char *copytext(const char *buffer, int16_t len)
{
    char *text = static_cast<char *>(std::malloc(len + 1));
    std::memcpy(text, buffer, len);
    text[len] = 0;
    return text;
}

// Collects one text field up to the next "/" into buffer and returns it as a new text.
fault readtext(FILE *f, char *buffer, char **out)
{
    int16_t len = 0;
    for (;;) {
        int c = nextstored(f);
        if (c < 0) return fault::ended;
        int16_t v = fixinchar(static_cast<int16_t>(c));
        if (v == slash) break;
        if (len == maxfield) return fault::toolong;
        buffer[len++] = static_cast<char>(v & 0xff);
    }
    buffer[len] = 0;
    *out = copytext(buffer, len);
    return fault::none;
}

// Folds the decimal digits up to `end` into *value; the record number wraps as a 16-bit value
// does, the lesson saturates above 30 so that no count of digits overflows it. A field with no
// digit at all gives `empty` (fault::none where that is allowed).
fault readdigits(FILE *f, int16_t end, fault notdigit, fault empty, int16_t *value, bool saturate)
{
    int16_t len = 0;
    *value = 0;
    for (;;) {
        int c = nextstored(f);
        if (c < 0) return fault::ended;
        int16_t v = fixinchar(static_cast<int16_t>(c));
        if (v == end) return len == 0 ? empty : fault::none;
        if (!isdigitvalue(v)) return notdigit;
        if (len == maxfield) return fault::toolong;
        ++len;
        int32_t next = int32_t{*value} * 10 + (v - 48);
        if (saturate) next = std::min<int32_t>(next, 1000);
        *value = static_cast<int16_t>(next);
    }
}

void report(fault why, int16_t record, int16_t lesson)
{
    FILE *out = nounfaults;
    switch (why) {
        case fault::none:
            return;
        case fault::ended:
            std::fprintf(out, "Record %d: the file ends inside the record\n", record);
            break;
        case fault::toolong:
            std::fprintf(out, "Record %d: a field is longer than 80 characters\n", record);
            break;
        case fault::toomany:
            std::fprintf(out, "Record %d: the file holds more than 600 records\n", record);
            break;
        case fault::above30:
            std::fprintf(out, "Record %d: the lesson number is above 30\n", record);
            break;
        case fault::skipped:
            std::fprintf(out, "Record %d: lesson %d has no record of its own\n", record, lesson);
            break;
        case fault::article:
            std::fprintf(out, "Record %d: the article is not 1, 2 or 3\n", record);
            break;
        case fault::number:
            std::fprintf(out, "Record %d: the number field holds a character that is not a digit\n",
                         record);
            break;
        case fault::lesson:
            std::fprintf(out, "Record %d: the lesson field holds a character that is not a digit\n",
                         record);
            break;
        case fault::nolesson:
            std::fprintf(out, "Record %d: the lesson field is empty\n", record);
            break;
        case fault::lesson0:
            std::fprintf(out, "Record %d: the lesson number is 0, but lessons start at 1\n",
                         record);
            break;
    }
    // A file read with another key than its own goes wrong at once.
    if (record == 1)
        std::fprintf(
            out,
            "Record 1 is the first: noun.key may not be the key this file was enciphered with\n");
    std::fflush(out);
}

}  // namespace

int16_t fixinchar(int16_t letter)
{
    int16_t result = static_cast<int16_t>(letter - codeing[fixcharpos]);
    if (result < 0) result = static_cast<int16_t>(result + 255);
    fixcharpos = static_cast<int16_t>(fixcharpos + 1);
    if (fixcharpos == 40) fixcharpos = 0;
    return result;
}

int16_t fixoutchar(int16_t text)
{
    int16_t k = codeing[fixcharpos];
    fixcharpos = static_cast<int16_t>(fixcharpos + 1);
    if (fixcharpos == 40) fixcharpos = 0;
    if (text < 0 || text > 254) return -1;
    int16_t stored = static_cast<int16_t>(text + k);
    if (stored < 0) return -1;
    if (stored > 255) stored = static_cast<int16_t>(stored - 255);
    if (stored == 13 || stored == 26) return -1;
    return stored;
}

void releasenouns()
{
    // Only entries that hold texts are freed: most of the table is empty, and the fuzzer runs
    // this after every input under a sanitizer whose free is not cheap even for null.
    for (auto &n : datatree) {
        for (char *text : {n.noun, n.english, n.special, n.plural})
            if (text) std::free(text);
        n = nounelement{};
    }
    for (auto &l : level) l = 0;
}

int16_t readnouns(FILE *f)
{
    releasenouns();  // a table read before is replaced, its texts freed
    char *buffer = cheesewhiz ? cheesewhiz : fieldbuffer;
    fixcharpos = 0;
    int16_t i = 1;
    int16_t L = 1;
    bool lessonhasown = false;  // has lesson L a record that names it?
    level[1] = 1;
    fault why = fault::none;
    int16_t badlesson = 0;
    for (;;) {
        int c = nextstored(f);
        if (c < 0) break;
        if (i > maxrecords) {
            why = fault::toomany;
            break;
        }
        nounelement &n = datatree[i];
        int16_t a = fixinchar(static_cast<int16_t>(c));
        if (a < '1' || a > '3') {
            why = fault::article;
            break;
        }
        n.art = static_cast<uint8_t>(a - 48);
        if ((why = readtext(f, buffer, &n.noun)) != fault::none) break;
        if ((why = readdigits(f, slash, fault::number, fault::none, &n.number, false)) !=
            fault::none)
            break;
        if ((why = readtext(f, buffer, &n.english)) != fault::none) break;
        if ((why = readtext(f, buffer, &n.special)) != fault::none) break;
        if ((why = readtext(f, buffer, &n.plural)) != fault::none) break;
        int16_t t;
        if ((why = readdigits(f, linefeed, fault::lesson, fault::nolesson, &t, true)) !=
            fault::none)
            break;
        if (t > maxlessons) {
            why = fault::above30;
            badlesson = t;
            break;
        }
        if (t == 0) {
            why = fault::lesson0;
            break;
        }
        if (t == L) lessonhasown = true;
        if (t > L) {
            // A jump past L + 1, or leaving L without a record of its own, leaves a lesson empty.
            if (!lessonhasown) {
                why = fault::skipped;
                badlesson = L;
                break;
            }
            if (t > L + 1) {
                why = fault::skipped;
                badlesson = static_cast<int16_t>(L + 1);
                break;
            }
            L = t;
            level[L] = i;
            lessonhasown = true;
        }
        ++i;
    }
    if (why != fault::none) {
        report(why, i, badlesson);
        releasenouns();
        return -2;
    }
    ++L;
    level[L] = i;
    return 0;
}

std::string findinfolder(const std::string &folder, const char *name)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string exact = folder + name;
    if (fs::is_regular_file(exact, ec)) return exact;
    std::vector<std::string> found;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (sameletters(entry, name) && it->is_regular_file(ec)) found.push_back(entry);
    }
    if (found.empty()) return "";
    std::sort(found.begin(), found.end());
    return folder + found.front();
}

bool parsekey(const char *text, size_t n, int8_t key[40])
{
    // One line: trailing white space (the line end) is allowed, nothing else.
    while (n > 0 && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
    if (n != 80) return false;
    int8_t value[40];
    for (int j = 0; j < 40; ++j) {
        int hi = hexvalue(text[2 * j]);
        int lo = hexvalue(text[2 * j + 1]);
        if (hi < 0 || lo < 0) return false;
        value[j] = static_cast<int8_t>(static_cast<uint8_t>(hi * 16 + lo));
    }
    std::memcpy(key, value, 40);
    return true;
}

bool readkey(const std::string &path, int8_t key[40])
{
    // Anything past 100 bytes is more than one key line and its line end.
    std::string text;
    if (readregular(path, 100, &text) != readfault::none) return false;
    return parsekey(text.data(), text.size(), key);
}

std::string keytext(const int8_t key[40])
{
    std::string text;
    char hex[3];
    for (int j = 0; j < 40; ++j) {
        std::snprintf(hex, sizeof hex, "%02x", static_cast<uint8_t>(key[j]));
        text += hex;
    }
    return text + "\n";
}

bool writekey(const std::string &path, const int8_t key[40])
{
    return writefile(path, keytext(key));
}

std::vector<std::string> nounfolders()
{
    std::vector<std::string> folders{""};
    std::string exe = exedir();
    if (!exe.empty()) {
        folders.push_back(exe);
        folders.push_back(exe + "../share/zendrill/");
    }
#ifdef ZENDRILL_DATADIR
    folders.push_back(std::string(ZENDRILL_DATADIR) + "/");
#endif
    return folders;
}

int16_t readdatafrom(const std::vector<std::string> &folders)
{
    std::string datafile;
    std::string folder;
    for (const auto &candidate : folders) {
        datafile = findinfolder(candidate, "noun.ge");
        if (!datafile.empty()) {
            folder = candidate;
            break;
        }
    }
    FILE *f = datafile.empty() ? nullptr : fopenregular(datafile);
    if (!f) {
        std::printf("Error, could not open file");
        std::fflush(stdout);
        return -1;
    }
    std::string keyfile = findinfolder(folder, "noun.key");
    if (keyfile.empty()) keyfile = folder + "noun.key";
    if (!readkey(keyfile, codeing)) {
        std::fclose(f);
        std::printf("Error, key file %s is missing or is not 80 hexadecimal digits on one line\n",
                    keyfile.c_str());
        std::fflush(stdout);
        return -1;
    }
    int16_t result = readnouns(f);
    std::fclose(f);
    return result;
}

int16_t readdata()
{
    return readdatafrom(nounfolders());
}
