// The enciphered noun data file: reading it into the noun table and the lesson index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern int8_t codeing[40];  // the key that comes with the data file
extern int16_t fixcharpos;  // position in the key
// Where a refused file's record number and fault are printed: the console for the trainer;
// the word-list tool sends them to stderr so they never mix with a decoded list.
extern FILE *nounfaults;

// 0 when read, -1 when the file (or its key) cannot be opened; a file that breaks the rules
// gives -2 after printing the record number and the fault.
int16_t readdata();
int16_t fixinchar(int16_t letter);

// ---- The pieces of readdata, for the word-list tool, the tests and the fuzzer ----------------

// The folders readdata searches, in order: the working directory (""), beside the executable,
// the share folder of a moved install tree, the install folder. Each ends in '/' or is "".
std::vector<std::string> nounfolders();

// readdata over the given folders: the first that holds "noun.ge" (any letter case) is read
// with the "noun.key" found beside it.
int16_t readdatafrom(const std::vector<std::string> &folders);

// The path of `name` in `folder` matched in any letter case (the exact spelling first);
// "" when the folder holds no such file.
std::string findinfolder(const std::string &folder, const char *name);

// Reads the key text of a key file's `n` bytes into `key`: 80 hexadecimal digits on one line,
// trailing white space allowed. False (key untouched) for anything else.
bool parsekey(const char *text, size_t n, int8_t key[40]);

// Reads a key file (80 hexadecimal digits on one line, each byte the two's complement of the
// signed key value) into `key`. False, with `key` untouched, when missing or malformed.
bool readkey(const std::string &path, int8_t key[40]);

// Writes `key` as a key file; false when the file cannot be written.
bool writekey(const std::string &path, const int8_t key[40]);
// The text of a key file for `key`: 80 hexadecimal digits and a line feed.
std::string keytext(const int8_t key[40]);

// Reads an enciphered stream with `codeing` into datatree and level: 0, or -2 after printing
// the record number and the fault (the table is then left empty).
int16_t readnouns(FILE *f);

// The stored byte for text byte `text` (0..254) at the current key position, advancing it;
// -1 when the byte cannot be stored there (negative sum, or a stored 13 or 26).
int16_t fixoutchar(int16_t text);

// Releases the noun texts and empties datatree and level.
void releasenouns();
