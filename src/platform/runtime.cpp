// The runtime services: clock and pause through the backend, our own random generator,
// number formatting, the executable's folder, and the hooks a backend starts from.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/backend.h"
#include "platform/folder.h"

namespace {
// State of the random generator.
uint32_t seed = 1;

void noinput() {}
// Without a backend nobody can type: a blocking read gets Esc, so loops unwind.
void escape()
{
    keyinput(27);
}
int64_t wallms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
void wallpause(int16_t secs)
{
    if (secs > 0) std::this_thread::sleep_for(std::chrono::seconds(secs));
}
}  // namespace

backendhooks backend = {noinput, noinput, escape, wallms, wallpause, nullptr, noinput};

bool (*persisthook)() = nullptr;

const folderhooks *remotefolder = nullptr;

bool persistfiles()
{
    return persisthook == nullptr || persisthook();
}

void defaulthooks()
{
    backend = {noinput, noinput, escape, wallms, wallpause, nullptr, noinput};
}

void updatescreen()
{
    backend.show();
}

namespace sys {
int32_t time()
{
    return int32_t(backend.nowms() / 1000);
}

int64_t millis()
{
    return backend.nowms();
}

void sleep(int16_t secs)
{
    backend.pause(secs);
}

void srand(uint32_t s)
{
    seed = s;
}

// The classic linear congruential generator, top bits of the state.
int16_t rand()
{
    seed = seed * 1103515245u + 12345u;
    return int16_t((seed >> 16) & 0x7FFF);
}
}  // namespace sys

void fmtsig(double value, int digits, char *out)
{
    if (!std::isfinite(value)) value = 0;
    if (digits < 1) digits = 1;
    if (digits > 15) digits = 15;
    std::snprintf(out, 32, "%.*g", digits, value);
    if (std::strchr(out, 'e') == nullptr) return;
    // Large or tiny magnitudes: plain decimals rather than an exponent.
    const double mag = std::floor(std::log10(std::fabs(value)));
    const int decimals = mag >= 0 ? 0 : int(std::min(-mag + digits - 1, 20.0));
    const double unit = std::pow(10.0, mag - digits + 1);
    const double rounded = std::round(value / unit) * unit;
    if (std::fabs(rounded) >= 1e30) {
        std::snprintf(out, 32, "%.*g", digits, value);
        return;
    }
    std::snprintf(out, 32, "%.*f", decimals, rounded);
    if (std::strchr(out, '.') != nullptr) {
        char *end = out + std::strlen(out) - 1;
        while (*end == '0') *end-- = 0;
        if (*end == '.') *end = 0;
    }
}

const char *exedir()
{
    static char dir[4096];
    static bool known = false;
    if (known) return dir;
    known = true;
    const ssize_t n = readlink("/proc/self/exe", dir, sizeof dir - 1);
    if (n <= 0) {
        dir[0] = 0;
        return dir;
    }
    dir[n] = 0;
    char *slash = std::strrchr(dir, '/');
    if (slash)
        slash[1] = 0;
    else
        dir[0] = 0;
    return dir;
}
