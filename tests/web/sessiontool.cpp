// Session files on the desktop's side for the web tests: writes one the way the desktop trainer
// does, compares two field by field, and checks that the desktop's reader loads one with its
// password.
//
//   websessiontool make FILE FIRST LAST CLASS PASSWORD [WORD ...]
//       the session file for those names (UTF-8; the German letters stored as the trainer
//       stores them) with each WORD number's article answered right today (-WORD: wrong)
//   websessiontool compare A B     every field equal but the verifier's salt and hash, the
//                                  memory states included
//   websessiontool check FILE PASSWORD
//
// Exit status 0 when it holds, 1 when not (with the reason on stderr), 2 for bad usage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "charset/charset.h"
#include "model/schedule/schedule.h"
#include "model/state/state.h"
#include "storage/sessions/sessionfile.h"
#include "storage/sessions/verifier.h"

namespace {
int usage()
{
    std::fprintf(stderr,
                 "usage: websessiontool make FILE FIRST LAST CLASS PASSWORD [WORD ...]\n"
                 "       websessiontool compare A B\n"
                 "       websessiontool check FILE PASSWORD\n");
    return 2;
}

// UTF-8 to the trainer's own letters, as the line editor stores them; false for a character
// the trainer has no letter for.
bool stored(const char *utf8, std::string *out)
{
    std::string bad;
    if (tocp437(utf8, out, &bad)) return true;
    std::fprintf(stderr, "websessiontool: \"%s\" holds %s, which no name can\n", utf8, bad.c_str());
    return false;
}

bool readfile(const char *path, std::vector<uint8_t> &bytes)
{
    FILE *f = std::fopen(path, "rb");
    if (!f) return false;
    std::vector<uint8_t> buf(maxfilebytes);
    const size_t n = std::fread(buf.data(), 1, buf.size(), f);
    std::fclose(f);
    bytes.assign(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n));
    return true;
}

struct parsed {
    personaldata2 row;
    std::vector<uint8_t> history = std::vector<uint8_t>(historycapacity);
    std::vector<memorystate> memory = std::vector<memorystate>(1801);
};

bool load(const char *path, parsed &p)
{
    std::vector<uint8_t> bytes;
    if (!readfile(path, bytes)) {
        std::fprintf(stderr, "websessiontool: cannot read %s\n", path);
        return false;
    }
    if (!parsesession(bytes.data(), bytes.size(), &p.row, p.history.data(), p.memory.data())) {
        std::fprintf(stderr, "websessiontool: %s is not a sound session file\n", path);
        return false;
    }
    return true;
}

// The verifier's algorithm and cost, without its salt and hash: "$argon2id$v=19$m=..,t=..,p=..".
std::string verifierkind(const char *v)
{
    std::string s(v);
    size_t dollars = 0, i = 0;
    for (; i < s.size() && dollars < 4; ++i)
        if (s[i] == '$') ++dollars;
    return s.substr(0, i);
}

int make(int argc, char **argv)
{
    if (argc < 7) return usage();
    personaldata p;
    std::string first, last, clas;
    if (!stored(argv[3], &first) || !stored(argv[4], &last) || !stored(argv[5], &clas)) return 2;
    std::snprintf(p.fname, sizeof p.fname, "%s", first.c_str());
    std::snprintf(p.lname, sizeof p.lname, "%s", last.c_str());
    std::snprintf(p.clas, sizeof p.clas, "%s", clas.c_str());
    setpwcostinteractive();
    if (!makeverifier(argv[6], p.passw)) {
        std::fprintf(stderr, "websessiontool: hashing the password failed\n");
        return 1;
    }
    for (int k = 7; k < argc; ++k) {
        const bool right = argv[k][0] != '-';
        const int word = std::atoi(argv[k] + (right ? 0 : 1));
        if (word < 1 || 3 * word - 2 >= historybytes) return usage();
        if (right) p.data[3 * word - 2] = 128;
        reviewstate(p.memory[3 * word - 2], dayof(std::time(nullptr)), right);
    }
    const std::vector<uint8_t> bytes = sessionbytes(p);
    FILE *f = std::fopen(argv[2], "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
        std::fclose(f) != 0) {
        std::fprintf(stderr, "websessiontool: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

int compare(char **argv)
{
    parsed a, b;
    if (!load(argv[2], a) || !load(argv[3], b)) return 1;
    int bad = 0;
    const auto field = [&](const char *name, const char *x, const char *y) {
        if (std::strcmp(x, y) == 0) return;
        std::fprintf(stderr, "websessiontool: %s differs: '%s' and '%s'\n", name, x, y);
        ++bad;
    };
    field("first name", a.row.fname, b.row.fname);
    field("last name", a.row.lname, b.row.lname);
    field("class", a.row.clas, b.row.clas);
    field("verifier kind", verifierkind(a.row.passw).c_str(), verifierkind(b.row.passw).c_str());
    for (int i = 0; i < historycapacity; ++i)
        if (a.history[size_t(i)] != b.history[size_t(i)]) {
            std::fprintf(stderr, "websessiontool: history byte %d differs: %d and %d\n", i,
                         a.history[size_t(i)], b.history[size_t(i)]);
            ++bad;
        }
    for (int i = 0; i <= 1800; ++i) {
        const memorystate &x = a.memory[size_t(i)], &y = b.memory[size_t(i)];
        if (x.difficulty != y.difficulty || x.stability != y.stability || x.lastday != y.lastday) {
            std::fprintf(stderr, "websessiontool: memory state %d differs: %g %g %d and %g %g %d\n",
                         i, x.difficulty, x.stability, x.lastday, y.difficulty, y.stability,
                         y.lastday);
            ++bad;
        }
    }
    std::vector<uint8_t> ba, bb;
    readfile(argv[2], ba);
    readfile(argv[3], bb);
    if (ba.size() != bb.size()) {
        std::fprintf(stderr, "websessiontool: the files are %zu and %zu bytes\n", ba.size(),
                     bb.size());
        ++bad;
    }
    return bad == 0 ? 0 : 1;
}

int check(char **argv)
{
    parsed p;
    if (!load(argv[2], p)) return 1;
    if (!passwordmatches(argv[3], p.row.passw)) {
        std::fprintf(stderr, "websessiontool: the password does not open %s\n", argv[2]);
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "make") == 0) return make(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "compare") == 0) return compare(argv);
    if (argc == 4 && std::strcmp(argv[1], "check") == 0) return check(argv);
    return usage();
}
