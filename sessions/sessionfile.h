// Session files STU1..STU22: their names, the byte layout read and written field by field, the
// stored form of their strings, and writing that never loses the last good file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "state/state.h"

// Session numbers run from 1 to this; no other file numbers are created, listed or opened.
constexpr int16_t maxsessions = 22;
// The stored-name offset: every character of a stored string is shifted down by it. The one
// place its value lives; it lies outside the typable characters, so no character stores as 0.
constexpr uint8_t storedoffset = 23;
// History bytes a session file carries: persondata.data[0] .. data[1800].
constexpr int historybytes = 1801;
// Capacity of persondata.data, the most a file's history may fill.
constexpr int historycapacity = 4801;
// Header of four 16-bit lengths.
constexpr int headerbytes = 8;
// The largest file the reader looks at: header, strings at their capacities, full history.
constexpr size_t maxfilebytes = headerbytes + 11 + 16 + 11 + passwbytes + historycapacity;

// Room for a session file name: "STU", the number, the terminator.
constexpr size_t namebytes = 12;

// "STU" and the number, for 1..maxsessions; out holds namebytes.
void sessionname(int16_t n, char *out);
// True when file STUn is present in any form (a file, a folder, a dangling link).
bool sessionexists(int16_t n);

// The whole file for `p`: L1..L4, the four strings in stored form, history bytes 0..1800.
std::vector<uint8_t> sessionbytes(const personaldata &p);

// Reads a session file's bytes into `row` (names back from stored form, exists = 1) and, when
// `history` is given, its history into history[0..4800] (bytes the file lacks beyond the 1801
// set to 0). False for a damaged or foreign file: a length of 0 or beyond its field or the file,
// a string without its terminator, fewer than 1801 history bytes, or a verifier that is not an
// accepted password hash; `row` and `history` are then left untouched.
bool parsesession(const uint8_t *bytes, size_t size, personaldata2 *row, uint8_t *history);

// Reads STUn through parsesession; false when it is missing, unreadable or damaged.
bool readsessionfile(int16_t n, personaldata2 *row, uint8_t *history);

// Puts `bytes` on disk as STUn: a temporary file in the same folder, flushed to the disk, then
// renamed over STUn. True only when all of it succeeded; otherwise the old STUn is untouched
// and the temporary file removed.
bool writesessionfile(int16_t n, const std::vector<uint8_t> &bytes);
