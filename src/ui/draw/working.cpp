// The working message: the storage layer calls back between its file-system calls (filestep);
// the first call after workdelayms of the platform clock draws the message over what is there,
// keeping those pixels to put back at the end.
#include "ui/draw/working.h"

#include <cstddef>
#include <vector>

#include "platform/platform.h"
#include "storage/files/filestep.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"

namespace {

// The message window, as every other message of the session commands has it.
constexpr int16_t left = 285, top = 200, right = 515, bottom = 270;

// The text of the work under way, nullptr when none.
const char *worktext = nullptr;
// When it began, on the platform clock.
int64_t workstart = 0;
// Whether its message is on the screen.
bool shown = false;
// The pixels under the message window while it is shown, row by row.
std::vector<uint8_t> under;
// The hook that was there before ours, called first.
filestepfn before = nullptr;

void showwork()
{
    under.clear();
    for (int16_t y = top; y <= bottom; ++y)
        for (int16_t x = left; x <= right; ++x) under.push_back(getpixel(x, y));
    mousehide();
    showredwin(left, top, right, bottom, 5);
    bigstr(worktext, 298, 210, 15);
    mouseshow();
    shown = true;
    // Shown now: the work goes on without waiting for input, which is when it is shown else.
    updatescreen();
}

void onstep()
{
    if (before) before();
    if (worktext != nullptr && !shown && sys::millis() - workstart >= workdelayms) showwork();
}

}  // namespace

void beginwork(const char *text)
{
    endwork();
    worktext = text;
    workstart = sys::millis();
    before = setfilestep(onstep);
}

void endwork()
{
    if (worktext == nullptr) return;
    setfilestep(before);
    before = nullptr;
    worktext = nullptr;
    if (!shown) return;
    shown = false;
    mousehide();
    std::size_t k = 0;
    for (int16_t y = top; y <= bottom; ++y)
        for (int16_t x = left; x <= right; ++x) putpixel(x, y, under[k++]);
    mouseshow();
}

bool workshown()
{
    return shown;
}
