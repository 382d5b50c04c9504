// The icon table: icon numbers 1..18 to their pictures (the pictures themselves are generated
// from the sources in assets/). Number 7 and numbers outside 1..18 have no picture.
#include "ui/draw/icons.h"

namespace {
// Pictures by icon number; index 0 and 7 stay empty.
const uint8_t *const icontable[19] = {
    nullptr,  button1,  button2,  button3,   button4c,  button4b, button4a,
    nullptr,  button8,  button9,  button10a, button10b, buttonup, buttondn,
    buttondu, buttondd, loadbutn, delbutn,   quitbutn,
};
}  // namespace

const uint8_t *iconimage(int16_t number)
{
    if (number < 1 || number > 18) return nullptr;
    return icontable[number];
}
