// The headless backend's voice: it writes down what would be said instead of saying it. Like
// the real one it learns whether there is a sound device at the first use, not before.
#include "platform/voice.h"

#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace {
// Whether a sound device would open, as the test has set it.
bool present = false;
voicedevice state = voicedevice::unknown;
// The words said since the last reset, oldest first, and how often speech was cut.
std::vector<std::string> said;
int cuts = 0;

void tryopen()
{
    if (state == voicedevice::unknown) state = present ? voicedevice::open : voicedevice::none;
}
}  // namespace

void voicewarm()
{
    tryopen();
}

void voiceprobe()
{
    if (state == voicedevice::unknown && !present) state = voicedevice::none;
}

void voicesay(const char *utf8)
{
    voicecut();
    tryopen();
    if (state == voicedevice::open && utf8 != nullptr) said.emplace_back(utf8);
}

void voicecut()
{
    ++cuts;
}

voicedevice voicestatus()
{
    return state;
}

void voiceclose()
{
    state = voicedevice::unknown;
}

namespace headless {
void audiodevice(bool on)
{
    present = on;
    state = voicedevice::unknown;
}

std::vector<std::string> spoken()
{
    return said;
}

int voicecuts()
{
    return cuts;
}

void voicereset()
{
    present = false;
    state = voicedevice::unknown;
    said.clear();
    cuts = 0;
}
}  // namespace headless
