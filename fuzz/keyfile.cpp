// Fuzz target for the noun key file's reader: any bytes are either refused (the key stays as
// it was) or give a key whose own key-file text reads back to the same key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "storage/nouns/nounfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    int8_t key[40];
    std::memset(key, 0x5a, sizeof key);
    if (!parsekey(text, size, key)) {
        for (int8_t k : key)
            if (k != 0x5a) std::abort();
        return 0;
    }
    const std::string again = keytext(key);
    int8_t back[40];
    if (!parsekey(again.data(), again.size(), back) || std::memcmp(back, key, 40) != 0)
        std::abort();
    return 0;
}
