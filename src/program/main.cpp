// The trainer's entry point: --help and --version are answered here; everything else is the
// program itself, in zendrill().
#include <cstdio>
#include <cstring>

#include "program/mainloop.h"
#include "version.h"

namespace {

// Serves two paths: help() prints it on stdout as the first line of its text, and main() prints it
// on stderr when the arguments are wrong.
constexpr const char *usageline = "usage: zendrill [--help] [--version]\n";

int help()
{
    std::printf("%s", usageline);
    std::printf(
        "A trainer for German nouns: articles, translations, plurals and datives, drilled over a\n"
        "range of lessons in three question formats, with a learning history per word.\n"
        "\n"
        "  --help     show this text and exit\n"
        "  --version  show the version and exit\n"
        "\n"
        "Session files (STU1 ... STU22) and the preferences file zendrill.cfg are kept in the\n"
        "folder the trainer is started in. The noun data (noun.ge and noun.key) is read from\n"
        "that folder, the trainer's own folder or the installed share/zendrill folder.\n"
        "Inside the trainer, HELP (F9) explains every screen. See zendrill(6).\n");
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    // An option counts only as the sole argument. "--help --version" makes argc 3, passes both
    // comparisons and ends in the usage error below.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return help();
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("zendrill %s\n", ZENDRILL_VERSION);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "%s", usageline);
        // Status 2 tells a calling script that the arguments were refused before zendrill() ran,
        // so no screen was opened.
        return 2;
    }
    return zendrill();
}
