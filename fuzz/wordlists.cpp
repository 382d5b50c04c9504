// Fuzz target for the word-list import: the first byte chooses kvtml (even) or CSV (odd), the
// rest is the file. Any input is either refused with a one-line message or becomes a list that
// the list reader parses without a fault, with one line on standard error per word left out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "storage/nouns/listcheck.h"
#include "storage/nouns/nounlist.h"
#include "tools/wordlists/csv.h"
#include "tools/wordlists/kvtml.h"
#include "tools/wordlists/wordbuild.h"

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) return 0;
    const bool xml = (data[0] & 1) == 0;
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    std::string error;
    buildresult built;
    // The dictionary is left out: reading it for each input would only slow the search down.
    importoptions options;
    options.usedictionary = false;
    if (xml) {
        std::string document = text;
        wordbuilder b;
        startbuild(&b, "f", "kvtml", options);
        if (!readkvtml("f", &document, &b, &error)) {
            check(!error.empty() && error.find('\n') == std::string::npos);
            return 0;
        }
        built = finishbuild(&b, false);
    } else {
        std::istringstream in(text);
        wordbuilder b;
        startbuild(&b, "f", "CSV", options);
        if (!readcsv("f", in, "", "", &b, &error)) {
            check(!error.empty() && error.find('\n') == std::string::npos);
            return 0;
        }
        built = finishbuild(&b, true);
    }
    check(built.leftout.size() <= maxleftoutlines + 1);
    for (const auto &line : built.leftout) check(line.find('\n') == std::string::npos);
    // With no noun at all the tool refuses the file, as the list reader refuses an empty list.
    if (built.nouns == 0) return 0;
    std::vector<std::string> faults;
    std::vector<nounentry> entries = parsenounlist(built.list, "f", &faults);
    checknounlist(entries, "f:", &faults);
    checkfit(entries, "f:", &faults);
    checkchoices(entries, "f:", &faults);
    check(faults.empty());
    check(entries.size() == static_cast<size_t>(built.nouns));
    return 0;
}
