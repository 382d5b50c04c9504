// Fuzz target for the noun data file reader. The first 40 bytes of an input are the key (missing
// bytes are 0), the rest is the stored file. Any stream is either read into a table whose texts
// fit the field buffer and whose lesson index is consistent, or refused with nothing left behind.
#include "storage/nouns/nounfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/state/state.h"

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

void checktext(const char *text)
{
    check(text != nullptr);
    check(std::strlen(text) <= 80);
}

// A refused file leaves the table and the index as they were at start-up.
void checkempty()
{
    for (const auto &n : datatree)
        check(n.art == 0 && !n.noun && !n.english && !n.special && !n.plural && n.number == 0);
    for (int16_t l : level) check(l == 0);
}

void checkread()
{
    check(level[0] == 0 && level[1] == 1);
    int16_t last = 1;  // the last lesson L, whose level[L + 1] is one more than the records
    while (last < 30 && level[last + 2] > 0) ++last;
    const int16_t records = static_cast<int16_t>(level[last + 1] - 1);
    check(records >= 0 && records <= 600);
    if (records == 0) {
        check(last == 1);  // no records: lesson 1 is present but holds no words
    } else {
        for (int16_t k = 1; k <= last; ++k) check(level[k + 1] > level[k]);  // no empty lesson
    }
    for (int16_t k = static_cast<int16_t>(last + 2); k < 32; ++k) check(level[k] == 0);
    for (int16_t i = 1; i <= records; ++i) {
        const nounelement &n = datatree[i];
        check(n.art >= 1 && n.art <= 3);
        checktext(n.noun);
        checktext(n.english);
        checktext(n.special);
        checktext(n.plural);
    }
    for (int16_t i = static_cast<int16_t>(records + 1); i <= 600; ++i)
        check(datatree[i].noun == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The reader names each refused record on standard output; libFuzzer reports on stderr.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const size_t keybytes = size < 40 ? size : 40;
    std::memset(codeing, 0, sizeof codeing);
    std::memcpy(codeing, data, keybytes);
    // An empty stream is given as a lone Ctrl-Z, which ends it at once: a memory stream of
    // no bytes cannot be opened.
    std::vector<uint8_t> stored(data + keybytes, data + size);
    if (stored.empty()) stored.push_back(26);
    FILE *f = fmemopen(stored.data(), stored.size(), "rb");
    check(f != nullptr);
    const int16_t r = readnouns(f);
    std::fclose(f);
    if (r == 0) {
        checkread();
    } else {
        check(r == -2);
        checkempty();
    }
    releasenouns();
    return 0;
}
