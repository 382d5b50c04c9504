// Fuzz target for a hand-written noun list as `encode`, `check` and `export` read it: any input
// is either a list of nouns that keep the list's rules or is refused with faults of one line
// each, never a crash or a hang.
#include "storage/nouns/nounlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "storage/nouns/listcheck.h"

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> faults, warnings;
    std::vector<nounentry> entries = parsenounlist(text, "f", &faults);
    for (const auto &e : entries) {
        check(e.art >= 1 && e.art <= 3);
        check(e.lesson >= 1 && e.lesson <= 30);
    }
    checknounlist(entries, "f:", &faults);
    checkfit(entries, "f:", &faults);
    checkchoices(entries, "f:", &faults);
    checkdative(entries, "f:", &warnings);
    for (const auto &f : faults) check(!f.empty() && f.find('\n') == std::string::npos);
    for (const auto &w : warnings) check(w.find('\n') == std::string::npos);
    // A list without faults becomes a data file's text and back again, as encode and decode do.
    if (faults.empty()) {
        check(!entries.empty());
        check(!nountext(entries).empty());
        std::vector<std::string> again;
        check(parsenounlist(listtext(entries), "f", &again).size() == entries.size());
        check(again.empty());
    }
    return 0;
}
