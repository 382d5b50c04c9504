// The pull-down settings menus of the control panel.
#pragma once

#include <cstdint>

int16_t doctrl1();  // system menu: 0 none, 1 load, 2 save, 3 new, 4 delete, 5 quit
void doctrl2();     // activity menu
void doctrl3();     // lesson range
void doctrl4();     // question format
