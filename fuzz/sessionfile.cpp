// Fuzz target for the session file reader: any bytes either parse into fields that stay within
// their capacities and end in their terminators, or are refused without touching the outputs.
#include "storage/sessions/sessionfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "storage/sessions/verifier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    personaldata2 row;
    static uint8_t history[historycapacity];
    std::memset(history, 0xa5, sizeof history);
    if (!parsesession(data, size, &row, history)) {
        if (row.exists != 0 || row.fname[0] != 0 || history[0] != 0xa5) std::abort();
        return 0;
    }
    // Every field must be terminated inside itself; reading them must stay in bounds.
    if (!std::memchr(row.fname, 0, sizeof row.fname) ||
        !std::memchr(row.lname, 0, sizeof row.lname) ||
        !std::memchr(row.clas, 0, sizeof row.clas) || !std::memchr(row.passw, 0, sizeof row.passw))
        std::abort();
    if (row.exists != 1 || !verifieraccepted(row.passw)) std::abort();
    return 0;
}
