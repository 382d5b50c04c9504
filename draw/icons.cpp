// Icon table (to be filled in; the pictures come from assets/).
#include "draw/icons.h"

// Supplies one-byte zero arrays and a lookup that gives a null pointer for every number, so a
// caller must test the result before reading through it.
static const uint8_t none[] = {0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t button1[1] = {}, button2[1] = {}, button3[1] = {}, button4a[1] = {},
              button4b[1] = {}, button4c[1] = {}, button8[1] = {}, button9[1] = {},
              button10a[1] = {}, button10b[1] = {};
const uint8_t buttonup[1] = {}, buttondn[1] = {}, buttondu[1] = {}, buttondd[1] = {},
              loadbutn[1] = {}, delbutn[1] = {}, quitbutn[1] = {}, buttonac[1] = {},
              buttonde[1] = {};
const uint8_t bkspace[1] = {}, bkspace2[1] = {}, enter[1] = {}, enter2[1] = {};
const uint8_t right2[1] = {};
// The cast to void only counts as a use of none; the comma then yields nullptr.
const uint8_t *iconimage(int16_t) { return (void)none, nullptr; }
