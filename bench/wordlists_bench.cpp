// Word-list import benchmarks: the 600 shipped nouns through kvtml and back (the import checks
// each noun once against what it kept, so its cost grows with the list, not its square), and
// the tool's peak memory and time on three CSV files inside its 50 MiB limit that once took
// gigabytes (targets: at most 64 MB and 5 s each).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "storage/nouns/nounlist.h"
#include "tools/wordlists/kvtml.h"
#include "tools/wordlists/wordbuild.h"

namespace {

std::string readfile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped list as kvtml, cut to its first `nouns`.
std::string shippedkvtml(size_t nouns)
{
    std::vector<std::string> faults;
    auto entries =
        parsenounlist(readfile(ZENDRILL_SOURCE_DIR "/data/nouns.tsv"), "nouns.tsv", &faults);
    if (entries.size() > nouns) entries.resize(nouns);
    return kvtmltext(entries);
}

void BM_ImportShippedKvtml(benchmark::State &state)
{
    const std::string text = shippedkvtml(static_cast<size_t>(state.range(0)));
    importoptions options;
    options.usedictionary = false;
    int32_t nouns = 0;
    for (auto _ : state) {
        std::string document = text, error;
        wordbuilder b;
        startbuild(&b, "nouns.kvtml", "kvtml", options);
        readkvtml("nouns.kvtml", &document, &b, &error);
        buildresult built = finishbuild(&b, false);
        nouns = built.nouns;
        benchmark::DoNotOptimize(built.list.data());
    }
    state.counters["nouns"] = nouns;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportShippedKvtml)
    ->Arg(150)
    ->Arg(300)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A CSV of `bytes` made of `row` again and again.
std::string makefile(const std::string &name, const std::string &header, const std::string &row,
                     size_t bytes)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zendrill-bench-" + std::to_string(getpid()) + "-" + name))
                                 .string();
    std::ofstream out(path, std::ios::binary);
    out << header;
    std::string block;
    while (block.size() < 1 << 20) block += row;
    for (size_t written = header.size(); written + block.size() <= bytes; written += block.size())
        out << block;
    return path;
}

// Runs the tool's import on `path` and gives its peak memory (MiB) and time (s).
bool runimport(const std::string &path, double *mib, double *seconds)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(ZENDRILL_BINARY_DIR "/zendrill-nouns", "zendrill-nouns", "import", path.c_str(),
              "--no-dictionary", "--columns", "noun,english,plural,lesson", "-o", "/dev/null",
              static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return false;
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *mib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return WIFEXITED(status) && WEXITSTATUS(status) != 127;
}

void csvmemory(benchmark::State &state, const std::string &name, const std::string &row,
               size_t bytes)
{
    const std::string path = makefile(name, "", row, bytes);
    double mib = 0, seconds = 0;
    for (auto _ : state)
        if (!runimport(path, &mib, &seconds)) state.SkipWithError("zendrill-nouns did not run");
    std::remove(path.c_str());
    state.counters["peak_MiB"] = mib;
    state.counters["seconds"] = seconds;
}

void BM_ImportCsvOneLetterRows2MiB(benchmark::State &state)
{
    csvmemory(state, "letters.csv", "a\n", 2u << 20);
}
void BM_ImportCsvFourFieldRows50MiB(benchmark::State &state)
{
    csvmemory(state, "abc1.csv", "a,b,c,1\n", 50u << 20);
}
void BM_ImportCsvOneLetterRows50MiB(benchmark::State &state)
{
    csvmemory(state, "a.csv", "a\n", 50u << 20);
}
BENCHMARK(BM_ImportCsvOneLetterRows2MiB)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsvFourFieldRows50MiB)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsvOneLetterRows50MiB)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
