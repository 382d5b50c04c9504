// Session benchmarks: opening the chooser over 22 session files (target: under 10 ms) and one
// password check at the interactive cost the program uses (Argon2id's interactive limits).
#include <benchmark/benchmark.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "screens/sessions/sessions.h"
#include "storage/sessions/sessionfile.h"
#include "storage/sessions/verifier.h"

namespace {

// A temporary working folder holding STU1..STU22, removed when the benchmark ends.
struct sessionfolder {
    sessionfolder()
    {
        // mkdtemp replaces the six X characters in place, so the path goes into a writable buffer
        // first.
        std::string tmpl = std::filesystem::temp_directory_path() / "zendrill-bench-XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        // The range copied from the string leaves out its terminating zero, which mkdtemp needs.
        buf.push_back(0);
        if (mkdtemp(buf.data()) == nullptr) std::abort();
        folder = buf.data();
        // Noted before the move into the new folder, since the destructor has to find the way
        // back.
        home = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        setpwcostinteractive();
        for (int16_t n = 1; n <= maxsessions; ++n) {
            personaldata p;
            std::strcpy(p.fname, "Vorname");
            std::strcpy(p.lname, "Nachname");
            std::strcpy(p.clas, "Klasse");
            // Session n gets the password "pw" plus its number, so file 3 has pw3. Either call
            // failing ends the program, so the chooser is not timed over an incomplete set.
            if (!makeverifier(("pw" + std::to_string(n)).c_str(), p.passw) ||
                !writesessionfile(n, sessionbytes(p)))
                std::abort();
        }
    }
    ~sessionfolder()
    {
        // Step out first, so that the folder being deleted is no longer the working one.
        std::filesystem::current_path(home);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder, home;
};

void BM_ChooserOver22Files(benchmark::State &state)
{
    // Built ahead of the timed loop, so hashing the passwords is not counted; it lives until the
    // function returns, keeping the files there for every pass.
    sessionfolder files;
    headless::reset();
    maindata.input = 50;
    for (auto _ : state) {
        // Queued anew on each pass, before getname runs, so that an Esc is waiting for it.
        headless::key(27);
        benchmark::DoNotOptimize(getname());
    }
}
BENCHMARK(BM_ChooserOver22Files)->Unit(benchmark::kMillisecond);

void BM_PasswordCheckInteractive(benchmark::State &state)
{
    setpwcostinteractive();
    char verifier[passwbytes];
    if (!makeverifier("Geheim1", verifier)) {
        state.SkipWithError("hashing failed");
        return;
    }
    // The verifier is made once above, so a pass times only the check, here with the matching
    // password.
    for (auto _ : state) benchmark::DoNotOptimize(passwordmatches("Geheim1", verifier));
}
BENCHMARK(BM_PasswordCheckInteractive)->Unit(benchmark::kMillisecond);

}  // namespace
