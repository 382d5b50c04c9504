// zendrill-nouns: prepares and checks noun data files. `encode` turns a UTF-8 word list into
// noun.ge (with the given key file, or a fresh key written to it), `decode` writes a data file
// back as a list, `check` reports a data file's lessons, word counts and faults, `patterns`
// measures the gender patterns in a German-English dictionary (data/patterns.tsv).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "model/state/state.h"
#include "storage/files/atomicfile.h"
#include "storage/files/readfile.h"
#include "storage/nouns/listcheck.h"
#include "storage/nouns/nounfile.h"
#include "storage/nouns/nounlist.h"
#include "tools/patterns/measure.h"
#include "tools/wordlists/wordlists.h"
#include "version.h"

namespace {

// Field buffer for the reader, as the trainer allocates it at start-up.
char scratch[81];

const char usagetext[] =
    "usage: zendrill-nouns encode LIST.tsv noun.ge noun.key\n"
    "       zendrill-nouns decode noun.ge noun.key\n"
    "       zendrill-nouns check noun.ge noun.key\n"
    "       zendrill-nouns import FILE.kvtml|FILE.csv|FILE.txt [-o LIST.tsv] [--columns ...]\n"
    "       zendrill-nouns export LIST.tsv --to kvtml|csv [-o FILE]\n"
    "       zendrill-nouns patterns DICTIONARY > patterns.tsv\n"
    "import and export explain themselves with --help (zendrill-nouns import --help).\n"
    "encode uses noun.key when it exists and otherwise writes a fresh random key there.\n"
    "A list has one noun a line: article (der/die/das), noun, English, accusative\n"
    "ending (n or en for a weak masculine noun, else empty), plural, lesson; fields\n"
    "separated by tabs; '#' comments and blank lines are allowed; UTF-8; at most 20\n"
    "nouns a lesson, 30 lessons.\n"
    "patterns measures the endings that predict a noun's article in a dictionary in the\n"
    "layout of trans-de-en (/usr/share/trans/de-en) and writes their table.\n";

// A wrong command line: the whole usage on stderr.
int usage()
{
    std::fputs(usagetext, stderr);
    return 2;
}

// False when the file cannot be opened or read, or is not a regular file (a FIFO is refused
// without waiting on it).
bool readwhole(const std::string &path, std::string *out)
{
    return readregular(path, out->max_size(), out) == readfault::none;
}

// "1 noun", "2 nouns".
std::string counted(size_t n, const char *what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Prints faults (or warnings) on stderr, one a line; true when there were none.
bool printfaults(const std::vector<std::string> &faults)
{
    for (const auto &f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    return faults.empty();
}

// Puts the data file and, when fresh, its key in place, each in one step: the key first and
// the data file last, so that the new data file is never there without the key that reads it,
// and a failure leaves the old files as they were (a fresh key had no file before it, so
// taking it away again restores the old state).
bool writeboth(const std::string &datapath, const std::string &stored, const std::string &keypath,
               const std::string *key)
{
    if (key && !writefile(keypath, *key)) {
        std::fprintf(stderr, "%s: cannot be written\n", keypath.c_str());
        return false;
    }
    if (!writefile(datapath, stored)) {
        if (key) unlink(keypath.c_str());
        std::fprintf(stderr, "%s: cannot be written\n", datapath.c_str());
        return false;
    }
    return true;
}

// Whether a readable file is at `path`; a FIFO or a folder there counts too, so that the key
// reader refuses it with its message instead of a fresh key taking its place.
bool fileexists(const std::string &path)
{
    readfault fault = readfault::none;
    const int fd = openregular(path, &fault);
    if (fd >= 0) close(fd);
    return fd >= 0 || fault == readfault::notafile;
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
    checkfit(entries, listpath + ":", &faults);
    checkchoices(entries, listpath + ":", &faults);
    if (!printfaults(faults)) return 1;
    std::vector<std::string> warnings;
    checkdative(entries, listpath + ":", &warnings);
    printfaults(warnings);
    std::string text = nountext(entries);

    bool fresh = !fileexists(keypath);
    if (fresh) {
        if (!freshkey(text, codeing)) {
            std::fprintf(stderr, "no key can store this list\n");
            return 1;
        }
    } else if (!readkey(keypath, codeing)) {
        std::fprintf(stderr, "%s: not a key file (80 hexadecimal digits on one line)\n",
                     keypath.c_str());
        return 1;
    }
    std::string stored;
    size_t badpos = 0;
    if (!enciphertext(text, &stored, &badpos)) {
        // Find the list line of the record that holds the byte.
        size_t record = static_cast<size_t>(std::count(text.begin(), text.begin() + badpos, '\n'));
        std::fprintf(
            stderr,
            "%s:%d: the key in %s cannot store this line (a stored byte would be 13 or 26, "
            "or a sum negative); remove the key file to choose a fresh one\n",
            listpath.c_str(), entries[record].line, keypath.c_str());
        return 1;
    }
    const std::string key = keytext(codeing);
    if (!writeboth(datapath, stored, keypath, fresh ? &key : nullptr)) return 1;
    std::printf("%s: %s%s\n", datapath.c_str(), counted(entries.size(), "noun").c_str(),
                fresh ? (", fresh key written to " + keypath).c_str() : "");
    return 0;
}

// Reads a data file with its key into datatree and level; false after the reader's message.
bool load(const std::string &datapath, const std::string &keypath)
{
    cheesewhiz = scratch;
    if (!readkey(keypath, codeing)) {
        std::fprintf(stderr, "%s: missing, or not 80 hexadecimal digits on one line\n",
                     keypath.c_str());
        return false;
    }
    readfault fault = readfault::none;
    FILE *f = fopenregular(datapath, &fault);
    if (!f) {
        // A folder or a FIFO opens but cannot be read as a data file.
        std::fprintf(stderr, "%s: cannot be %s\n", datapath.c_str(),
                     fault == readfault::notafile ? "read" : "opened");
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
        std::printf("lesson %2d: %3d noun%s\n", k, level[k + 1] - level[k],
                    level[k + 1] - level[k] == 1 ? "" : "s");
    std::vector<std::string> faults;
    if (entries.empty()) faults.push_back(datapath + ": the file holds no nouns");
    checknounlist(entries, "record ", &faults);
    checkfit(entries, "record ", &faults);
    checkchoices(entries, "record ", &faults);
    if (!printfaults(faults)) return 1;
    std::vector<std::string> warnings;
    checkdative(entries, "record ", &warnings);
    printfaults(warnings);
    std::printf("no faults\n");
    return 0;
}

int patterns(const std::string &dictionarypath)
{
    std::ifstream in(dictionarypath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", dictionarypath.c_str());
        return 1;
    }
    const std::string version = dictionaryversion(in);
    const std::map<std::string, uint8_t> nouns = dictionarynouns(in);
    if (in.bad() || nouns.empty()) {
        std::fprintf(stderr, "%s: %s\n", dictionarypath.c_str(),
                     in.bad() ? "cannot be read" : "holds no noun marked {m}, {f} or {n}");
        return 1;
    }
    std::fputs(patterntable(measurepatterns(nouns), version).c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    // Past a file size limit a write fails with an error instead of ending the tool, so
    // that the temporary it was writing is removed.
    std::signal(SIGXFSZ, SIG_IGN);
    nounfaults = stderr;  // keep the messages out of a decoded list written to stdout
    // import and export read their own options.
    if (argc >= 2 && std::strcmp(argv[1], "import") == 0) return wordimport(argc - 1, argv + 1);
    if (argc >= 2 && std::strcmp(argv[1], "export") == 0) return wordexport(argc - 1, argv + 1);
    // Options come before "--"; a file whose name starts with "-" can follow it.
    std::vector<char *> args{argv[0]};
    bool options = true;
    for (int k = 1; k < argc; ++k) {
        if (options && std::strcmp(argv[k], "--") == 0) {
            options = false;
        } else if (options && std::strcmp(argv[k], "--help") == 0) {
            std::fputs(usagetext, stdout);
            return 0;
        } else if (options && std::strcmp(argv[k], "--version") == 0) {
            std::printf("zendrill-nouns %s\n", ZENDRILL_VERSION);
            return 0;
        } else if (options && argv[k][0] == '-' && argv[k][1] != '\0') {
            std::fprintf(
                stderr,
                "zendrill-nouns: unknown option %s; usage: zendrill-nouns "
                "encode|decode|check|import|export|patterns FILE... (see zendrill-nouns --help)\n",
                argv[k]);
            return 2;
        } else {
            args.push_back(argv[k]);
        }
    }
    argc = static_cast<int>(args.size());
    argv = args.data();
    if (argc == 5 && std::strcmp(argv[1], "encode") == 0) return encode(argv[2], argv[3], argv[4]);
    if (argc == 4 && std::strcmp(argv[1], "decode") == 0) return decode(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "check") == 0) return check(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "patterns") == 0) return patterns(argv[2]);
    return usage();
}
