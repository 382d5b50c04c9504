// zendrill-nouns: prepares and checks noun data files. `encode` turns a UTF-8 word list into
// noun.ge (with the given key file, or a fresh key written to it), `decode` writes a data file
// back as a list, `check` reports a data file's lessons, word counts and faults.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "nouns/nounfile.h"
#include "nouns/nounlist.h"
#include "state/state.h"
#include "tools/wordlists/wordlists.h"

namespace {

// Field buffer for the reader, as the trainer allocates it at start-up.
char scratch[81];

int usage()
{
    std::fprintf(stderr,
                 "usage: zendrill-nouns encode LIST.tsv noun.ge noun.key\n"
                 "       zendrill-nouns decode noun.ge noun.key\n"
                 "       zendrill-nouns check noun.ge noun.key\n"
                 "encode uses noun.key when it exists and otherwise writes a fresh random key there.\n"
                 "A list has one noun a line: article (der/die/das), noun, English, accusative\n"
                 "ending (n or en for a weak masculine noun, else empty), plural, lesson; fields\n"
                 "separated by tabs; '#' comments and blank lines are allowed.\n");
    return 2;
}

// False when the file cannot be opened or a read fails (a folder opens, then fails to read).
bool readwhole(const std::string &path, std::string *out)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    char block[4096];
    for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) out->append(block, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// "1 noun", "2 nouns".
std::string counted(size_t n, const char *what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

bool printfaults(const std::vector<std::string> &faults)
{
    for (const auto &f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    return faults.empty();
}

bool fileexists(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

int encode(const std::string &listpath, const std::string &datapath, const std::string &keypath)
{
    std::string utf8;
    if (!readwhole(listpath, &utf8)) {
        std::fprintf(stderr, "%s: cannot be read\n", listpath.c_str());
        return 1;
    }
    std::vector<std::string> faults;
    std::vector<nounentry> entries = parsenounlist(utf8, listpath, &faults);
    checknounlist(entries, listpath + ":", &faults);
    if (!printfaults(faults)) return 1;
    std::string text = nountext(entries);

    bool fresh = !fileexists(keypath);
    if (fresh) {
        if (!freshkey(text, codeing)) {
            std::fprintf(stderr, "no key can store this list\n");
            return 1;
        }
    } else if (!readkey(keypath, codeing)) {
        std::fprintf(stderr, "%s: not a key file (80 hexadecimal digits on one line)\n", keypath.c_str());
        return 1;
    }
    std::string stored;
    size_t badpos = 0;
    if (!enciphertext(text, &stored, &badpos)) {
        // Find the list line of the record that holds the byte.
        size_t record = static_cast<size_t>(std::count(text.begin(), text.begin() + badpos, '\n'));
        std::fprintf(stderr,
                     "%s:%d: the key in %s cannot store this line (a stored byte would be 13 or 26, "
                     "or a sum negative); remove the key file to choose a fresh one\n",
                     listpath.c_str(), entries[record].line, keypath.c_str());
        return 1;
    }
    // The fresh key goes first: a data file whose key could not be kept could never be read.
    if (fresh && !writekey(keypath, codeing)) {
        std::fprintf(stderr, "%s: cannot be written\n", keypath.c_str());
        return 1;
    }
    std::ofstream out(datapath, std::ios::binary);
    out << stored;
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", datapath.c_str());
        return 1;
    }
    std::printf("%s: %s%s\n", datapath.c_str(), counted(entries.size(), "noun").c_str(),
                fresh ? (", fresh key written to " + keypath).c_str() : "");
    return 0;
}

// Reads a data file with its key into datatree and level; false after the reader's message.
bool load(const std::string &datapath, const std::string &keypath)
{
    cheesewhiz = scratch;
    if (!readkey(keypath, codeing)) {
        std::fprintf(stderr, "%s: missing, or not 80 hexadecimal digits on one line\n", keypath.c_str());
        return false;
    }
    FILE *f = std::fopen(datapath.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "%s: cannot be opened\n", datapath.c_str());
        return false;
    }
    int16_t r = readnouns(f);
    const bool readfailed = std::ferror(f) != 0;
    std::fclose(f);
    if (readfailed) {
        // The reader takes a failed read for the end of the file; the table is not the file's.
        std::fprintf(stderr, "%s: cannot be read\n", datapath.c_str());
        return false;
    }
    return r == 0;
}

int decode(const std::string &datapath, const std::string &keypath)
{
    if (!load(datapath, keypath)) return 1;
    std::fputs(listtext(tableentries()).c_str(), stdout);
    return 0;
}

int check(const std::string &datapath, const std::string &keypath)
{
    if (!load(datapath, keypath)) return 1;
    std::vector<nounentry> entries = tableentries();
    int16_t lessons = 0;
    while (lessons < 30 && level[lessons + 2] > 0) ++lessons;
    std::printf("%s: %s in %s\n", datapath.c_str(), counted(entries.size(), "noun").c_str(),
                counted(lessons, "lesson").c_str());
    for (int16_t k = 1; k <= lessons; ++k)
        std::printf("lesson %2d: %3d noun%s\n", k, level[k + 1] - level[k], level[k + 1] - level[k] == 1 ? "" : "s");
    std::vector<std::string> faults;
    checknounlist(entries, "record ", &faults);
    if (!printfaults(faults)) return 1;
    std::printf("no faults\n");
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    nounfaults = stderr;  // keep the messages out of a decoded list written to stdout
    if (argc >= 2 && std::strcmp(argv[1], "import") == 0) return wordimport(argc - 1, argv + 1);
    if (argc >= 2 && std::strcmp(argv[1], "export") == 0) return wordexport(argc - 1, argv + 1);
    if (argc == 5 && std::strcmp(argv[1], "encode") == 0) return encode(argv[2], argv[3], argv[4]);
    if (argc == 4 && std::strcmp(argv[1], "decode") == 0) return decode(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "check") == 0) return check(argv[2], argv[3]);
    return usage();
}
