// The keyboard byte queue behind kbhit and getch, and the close requests (window close,
// SIGINT, SIGTERM, SIGHUP) that feed Esc until the quit path accepts them.
#include <cstddef>

#include "platform/backend.h"

namespace {
// Longest queue kept; further keys are refused, as a full keyboard buffer would.
constexpr size_t maxkeys = 256;
// Bytes waiting for getch: a ring of `count` bytes from `head`. A fixed ring and not a growing
// container, so that no copy of a typed password is left behind in freed memory: every byte
// is wiped as it leaves.
uint8_t keys[maxkeys];
size_t head = 0, count = 0;
// Close requests received, and how many of them the quit path has accepted.
int16_t requests = 0, accepted = 0;
// Close requests that came while an earlier one was still unwinding the screens: the student
// closed again while the program was closing down.
int16_t again = 0;
// After a close request arrives and after each injected Esc, the next kbhit reports nothing
// once, so the mouse phase of each loop runs before every Esc.
bool quietnext = false;
// The key switched on every screen, its action, and whether the last byte was the 0 in front
// of a scan code (that scan code is a key of its own, never the switch).
uint8_t switchbyte = 0;
void (*switchfn)() = nullptr;
bool scannext = false;

void clearkeys()
{
    wipebytes(keys, sizeof keys);
    head = 0;
    count = 0;
}
}  // namespace

void wipebytes(void *p, size_t n)
{
    // Written through a volatile pointer, so the compiler cannot drop the stores as dead.
    volatile uint8_t *b = static_cast<volatile uint8_t *>(p);
    for (size_t i = 0; i < n; ++i) b[i] = 0;
}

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
    if (count >= maxkeys) return;
    keys[(head + count) % maxkeys] = byte;
    ++count;
}

bool keyqueueempty()
{
    return count == 0;
}

bool inputwaiting()
{
    return count > 0 || !mousequeueempty() || closepending();
}

void keyboardinit()
{
    clearkeys();
    scannext = false;
    requests = 0;
    accepted = 0;
    again = 0;
    quietnext = false;
}

void closerequest()
{
    if (closepending() && again < INT16_MAX) ++again;
    if (requests < INT16_MAX) ++requests;
    // Keys typed before the close belong to the screens being left; none of them may answer
    // the save prompt or run a command on the way out.
    clearkeys();
    // The first poll after the request finds no key, so the loop that is open sees the parked
    // pointer and puts out whatever row or box the real pointer had lit: the Esc that follows
    // then leaves without a choice instead of taking the lit one.
    quietnext = true;
}

bool closepending()
{
    return requests > accepted;
}

int16_t closerequests()
{
    return requests;
}

int16_t closeagain()
{
    const int16_t n = again;
    again = 0;
    return n;
}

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
    return count == 0 ? 0 : 1;
}

int getch()
{
    for (;;) {
        if (closepending()) {
            quietnext = true;
            return 27;
        }
        if (count > 0) {
            const uint8_t b = keys[head];
            keys[head] = 0;
            head = (head + 1) % maxkeys;
            --count;
            return b;
        }
        backend.waitkey();
        // Nobody reads the mouse while a read waits for a key: the pointer follows it, but the
        // presses and releases made meanwhile are not kept for the screen that comes after the
        // entry (a click on START during the name prompt starts nothing later).
        mouseflush();
    }
}
