// Counts the copies of a secret in this process's memory, for the tests that check a typed
// password leaves no trace. The secret is passed with every byte flipped by a mask, so the test
// holding it never has it in the clear and only the program's own copies are found.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Every readable mapping is read through /proc/self/mem (mappings of a gigabyte and more are a
// sanitizer's shadow, left out). -1 when the process's memory cannot be read.
inline int memcopies(const uint8_t *hidden, size_t n, uint8_t mask)
{
    std::ifstream maps("/proc/self/maps");
    const int mem = ::open("/proc/self/mem", O_RDONLY);
    if (!maps || mem < 0 || n == 0) {
        if (mem >= 0) ::close(mem);
        return -1;
    }
    std::vector<uint8_t> buf(size_t(1) << 20);
    int found = 0;
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream in(line);
        std::string range, perms;
        in >> range >> perms;
        if (perms.empty() || perms[0] != 'r' || line.find("[vvar]") != std::string::npos ||
            line.find("[vsyscall]") != std::string::npos)
            continue;
        const uint64_t lo = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
        const uint64_t hi = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
        if (hi - lo >= (uint64_t(1) << 30)) continue;
        // Chunks overlap by the secret's length less one, so no copy falls between two.
        for (uint64_t at = lo; at < hi;) {
            const size_t want = size_t(std::min<uint64_t>(buf.size(), hi - at));
            const ssize_t got = ::pread(mem, buf.data(), want, off_t(at));
            if (got < ssize_t(n)) break;
            for (size_t i = 0; i + n <= size_t(got); ++i) {
                size_t k = 0;
                while (k < n && uint8_t(buf[i + k] ^ mask) == hidden[k]) ++k;
                found += k == n;
            }
            if (at + uint64_t(got) >= hi) break;
            at += uint64_t(got) - (n - 1);
        }
    }
    // The chunk buffer may hold a copy read from elsewhere: it goes before the next scan.
    volatile uint8_t *b = buf.data();
    for (size_t i = 0; i < buf.size(); ++i) b[i] = 0;
    ::close(mem);
    return found;
}
