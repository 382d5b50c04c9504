// The enciphered noun data file: reading it into the noun table and the lesson index.
#pragma once

#include <cstdint>

extern int8_t codeing[40];   // the key that comes with the data file
extern int16_t fixcharpos;   // position in the key

// 0 when read, -1 when the file (or its key) cannot be opened; a file that breaks the rules
// gives -2 after printing the record number and the fault.
int16_t readdata();
int16_t fixinchar(int16_t letter);
