// Fuzz target for the session file reader: any bytes either parse into fields that stay within
// their capacities and end in their terminators, or are refused without touching the outputs.
// The memory states read are either all unscheduled or values a review can give.
#include "storage/sessions/sessionfile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "storage/sessions/verifier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    personaldata2 row;
    static uint8_t history[historycapacity];
    static memorystate memory[1801];
    std::memset(history, 0xa5, sizeof history);
    memoryblock block = memoryblock::none;
    if (!parsesession(data, size, &row, history, memory, &block)) {
        if (row.exists != 0 || row.fname[0] != 0 || history[0] != 0xa5) std::abort();
        return 0;
    }
    // Every field must be terminated inside itself; reading them must stay in bounds.
    if (!std::memchr(row.fname, 0, sizeof row.fname) ||
        !std::memchr(row.lname, 0, sizeof row.lname) ||
        !std::memchr(row.clas, 0, sizeof row.clas) || !std::memchr(row.passw, 0, sizeof row.passw))
        std::abort();
    if (row.exists != 1 || !verifieraccepted(row.passw)) std::abort();
    for (const memorystate &m : memory) {
        if (m.stability == 0) continue;
        if (block != memoryblock::sound || !std::isfinite(m.difficulty) || m.difficulty < 1 ||
            m.difficulty > 10 || !(m.stability >= 0.001 && m.stability <= 36500) || m.lastday < 0)
            std::abort();
    }
    return 0;
}
