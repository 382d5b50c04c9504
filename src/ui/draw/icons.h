// The pictures in the stored-image layout, converted at build time from the editable
// sources in assets/.
#pragma once

#include <cstdint>

extern const uint8_t button1[], button2[], button3[], button4a[], button4b[], button4c[], button8[],
    button9[], button10a[], button10b[];
extern const uint8_t buttonup[], buttondn[], buttondu[], buttondd[], loadbutn[], delbutn[],
    quitbutn[], buttonac[], buttonde[];
extern const uint8_t bkspace[], bkspace2[], enter[], enter2[];
extern const uint8_t right2[];

// The picture of icon `number` (1..18, 7 none), or nullptr.
const uint8_t *iconimage(int16_t number);
