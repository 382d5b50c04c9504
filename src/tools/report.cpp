// zendrill-report: the teacher's progress report of a folder of session files, as one
// self-contained HTML page and optionally a CSV table.
#include "report/report.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/state/state.h"
#include "storage/files/atomicfile.h"
#include "storage/files/readfile.h"
#include "storage/nouns/nounfile.h"
#include "version.h"

namespace {

// Field buffer for the noun reader, as the trainer allocates it at start-up.
char scratch[81];

const char usageline[] = "usage: zendrill-report [FOLDER] [-o report.html] [--csv report.csv]";

void help()
{
    std::printf(
        "%s\n\n"
        "Writes a progress report of the session files in FOLDER (the current folder\n"
        "when none is given): STU1..STU22 and every other file there that is a session\n"
        "file, such as the web page's exports (STU1-Mueller-Joerg-7b). Per student,\n"
        "lesson and area (articles, translations, plurals) the share of words known,\n"
        "scored as the trainer's "
        "\"Overall\" graph, and the share right at the last answer; a class summary per\n"
        "lesson; the words most often missed.\n"
        "Passwords are not needed and never shown. Damaged files are listed and left out.\n"
        "The words are named from the noun data file, looked for in FOLDER and then where\n"
        "the trainer looks; without it they are shown by number.\n\n"
        "  -o FILE      the HTML page (default report.html; - for standard output)\n"
        "  --csv FILE   also a CSV table, one row per student, lesson and area practised\n"
        "  --name TEXT  the folder's name on the page and in the messages (default\n"
        "               FOLDER; the web page's teacher's page gives the folder's address)\n"
        "  --help       this text\n"
        "  --version    the version\n",
        usageline);
}

// Puts `text` at `path` through a temporary file beside it; "-" is standard output.
bool writeout(const std::string &path, const std::string &text)
{
    if (path == "-")
        return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
               std::fflush(stdout) == 0;
    return writefile(path, text);
}

// Puts the page at `out` and, when asked, the table at `csv`: both or neither. The table goes
// first; when the page then cannot be written, the table's file is put back as it was.
bool writeboth(const std::string &out, const std::string &page, const std::string &csv,
               const std::string &table)
{
    auto fail = [](const std::string &path) {
        std::fprintf(stderr, "zendrill-report: %s: cannot be written: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    };
    const bool csvfile = !csv.empty() && csv != "-";
    std::string old;
    const bool hadold = csvfile && readregular(csv, 64u << 20, &old) == readfault::none;
    if (csvfile && !writefile(csv, table)) return fail(csv);
    if (!writeout(out, page)) {
        const int e = errno;
        if (csvfile && hadold)
            writefile(csv, old);
        else if (csvfile)
            unlink(csv.c_str());
        errno = e;
        return fail(out);
    }
    if (csv == "-" && !writeout(csv, table)) return fail(csv);
    return true;
}

// Reads the noun data as the trainer does, FOLDER first; false (after saying why) without it.
bool loadnouns(const std::string &folder)
{
    cheesewhiz = scratch;
    nounfaults = stderr;
    std::vector<std::string> folders{folder + "/"};
    for (const std::string &f : nounfolders()) folders.push_back(f);
    for (const std::string &f : folders) {
        const std::string data = findinfolder(f, "noun.ge");
        if (data.empty()) continue;
        std::string key = findinfolder(f, "noun.key");
        if (key.empty()) key = f + "noun.key";
        if (!readkey(key, codeing)) {
            std::fprintf(stderr,
                         "zendrill-report: %s: missing or not 80 hexadecimal digits; "
                         "words are shown by number\n",
                         key.c_str());
            return false;
        }
        FILE *in = fopenregular(data);
        if (in == nullptr) break;
        const int16_t r = readnouns(in);
        std::fclose(in);
        if (r == 0) return true;
        std::fprintf(stderr, "zendrill-report: %s: not readable; words are shown by number\n",
                     data.c_str());
        return false;
    }
    std::fprintf(stderr, "zendrill-report: no noun data file found; words are shown by number\n");
    return false;
}

// When the reading started, for the progress line of a slow folder.
std::chrono::steady_clock::time_point started;
// A progress line is on stderr and needs ending.
bool progressshown = false;

void progress(int16_t n)
{
    using namespace std::chrono;
    if (steady_clock::now() - started < milliseconds(500)) return;
    std::fprintf(stderr, "\rzendrill-report: reading session files, %d of %d", n, 22);
    std::fflush(stderr);
    progressshown = true;
}

int usage()
{
    std::fprintf(stderr, "%s\n", usageline);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string folder = ".", out = "report.html", csv, name;
    bool havefolder = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            help();
            return 0;
        }
        if (a == "--version") {
            std::printf("zendrill-report " ZENDRILL_VERSION "\n");
            return 0;
        }
        if ((a == "-o" || a == "--csv" || a == "--name") && i + 1 < argc && argv[i + 1][0] != 0) {
            (a == "-o" ? out : a == "--csv" ? csv : name) = argv[++i];
        } else if (!a.empty() && a[0] != '-' && !havefolder) {
            folder = a;
            havefolder = true;
        } else {
            return usage();
        }
    }

    struct stat st;
    const int found = stat(folder.c_str(), &st) == 0 ? 0 : errno;
    if (found != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "zendrill-report: %s: %s\n", folder.c_str(),
                     found != 0 ? std::strerror(found) : "not a folder");
        return 1;
    }
    // A folder that cannot be listed or entered has no session to read: not "all damaged".
    DIR *listing = opendir(folder.c_str());
    if (listing == nullptr || access(folder.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "zendrill-report: %s: cannot be read: %s\n", folder.c_str(),
                     std::strerror(errno));
        if (listing != nullptr) closedir(listing);
        return 1;
    }
    closedir(listing);
    // The folder as the teacher knows it: its address when it was read from a server.
    const std::string named = name.empty() ? folder : name;
    const bool havenouns = loadnouns(folder);
    started = std::chrono::steady_clock::now();
    const reportfolder f = readreportfolder(folder, progress);
    if (progressshown) std::fprintf(stderr, "\n");
    for (int16_t n : f.damaged)
        std::fprintf(stderr, "zendrill-report: %s%sSTU%d: damaged or unreadable, left out\n",
                     named.c_str(), !name.empty() && name.back() == '/' ? "" : "/", n);
    if (f.students.empty() && f.damaged.empty())
        std::fprintf(stderr, "zendrill-report: %s: no session files in this folder\n",
                     named.c_str());
    const std::vector<lessongroup> lessons = reportlessons(havenouns);

    // "." says little on a printed page: the folder's own name instead.
    std::string shownfolder = named;
    if (name.empty() && (folder == "." || folder == "./")) {
        char *real = realpath(".", nullptr);
        if (real != nullptr) {
            const std::string r = real;
            std::free(real);
            const size_t slash = r.rfind('/');
            if (slash != std::string::npos && slash + 1 < r.size())
                shownfolder = r.substr(slash + 1);
        }
    }
    const std::string table = csv.empty() ? "" : reportcsv(f, lessons, havenouns);
    return writeboth(out, reporthtml(f, lessons, havenouns, shownfolder), csv, table) ? 0 : 1;
}
