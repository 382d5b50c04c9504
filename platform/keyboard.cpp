// The keyboard byte queue behind kbhit and getch, and the close requests (window close,
// SIGINT, SIGTERM) that feed Esc until the quit path accepts them.
#include <cstddef>
#include <deque>

#include "platform/backend.h"

namespace {
// Bytes waiting for getch, oldest first.
std::deque<uint8_t> keys;
// Longest queue kept; further keys are refused, as a full keyboard buffer would.
constexpr size_t maxkeys = 256;
// Close requests received, and how many of them the quit path has accepted.
int16_t requests = 0, accepted = 0;
// After a close request arrives and after each injected Esc, the next kbhit reports nothing
// once, so the mouse phase of each loop runs before every Esc.
bool quietnext = false;
// The key switched on every screen, its action, and whether the last byte was the 0 in front
// of a scan code (that scan code is a key of its own, never the switch).
uint8_t switchbyte = 0;
void (*switchfn)() = nullptr;
bool scannext = false;
}  // namespace

void keyswitch(uint8_t byte, void (*fn)())
{
    switchbyte = byte;
    switchfn = fn;
}

void keyinput(uint8_t byte)
{
    const bool isscan = scannext;
    scannext = !isscan && byte == 0;
    if (!isscan && switchfn != nullptr && byte == switchbyte && byte != 0) {
        switchfn();
        return;
    }
    if (keys.size() < maxkeys) keys.push_back(byte);
}

bool keyqueueempty() { return keys.empty(); }

void keyboardinit()
{
    keys.clear();
    scannext = false;
    requests = 0;
    accepted = 0;
    quietnext = false;
}

void closerequest()
{
    if (requests < INT16_MAX) ++requests;
    // Keys typed before the close belong to the screens being left; none of them may answer
    // the save prompt or run a command on the way out.
    keys.clear();
    // The first poll after the request finds no key, so the loop that is open sees the parked
    // pointer and puts out whatever row or box the real pointer had lit: the Esc that follows
    // then leaves without a choice instead of taking the lit one.
    quietnext = true;
}

bool closepending() { return requests > accepted; }

int16_t closerequests() { return requests; }

void closeaccepted()
{
    accepted = requests;
    quietnext = false;
}

int kbhit()
{
    backend.pollkeys();
    if (closepending()) {
        if (quietnext) {
            quietnext = false;
            return 0;
        }
        return 1;
    }
    return keys.empty() ? 0 : 1;
}

int getch()
{
    for (;;) {
        if (closepending()) {
            quietnext = true;
            return 27;
        }
        if (!keys.empty()) {
            const uint8_t b = keys.front();
            keys.pop_front();
            return b;
        }
        backend.waitkey();
    }
}
