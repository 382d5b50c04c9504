// Session files STU1..STU22: their names, the byte layout read and written field by field, the
// stored form of their strings, and writing that never loses the last good file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/state/state.h"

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
// The memory block after the history bytes (see sessionbytes): its head (mark, version,
// count), one entry per reviewed word and area, and the checksum after them.
constexpr size_t memoryheadbytes = 8;
constexpr size_t memoryentrybytes = 22;
constexpr size_t memorycheckbytes = 4;
constexpr size_t memoryblockmax = memoryheadbytes + 1800 * memoryentrybytes + memorycheckbytes;
constexpr uint16_t memoryversion = 1;
// The largest file the reader looks at: header and strings at their capacities, then the full
// history capacity (a foreign file's extra bytes) or the history and the largest memory block.
constexpr size_t maxfilebytes =
    headerbytes + 11 + 16 + 11 + passwbytes +
    (historycapacity > historybytes + memoryblockmax ? historycapacity
                                                     : historybytes + memoryblockmax);

// What parsesession found after the history bytes.
enum class memoryblock { none, sound, damaged };

// Turns the first `len` - 1 bytes of a string read from a session file back from stored form
// (the terminator stays).
void incvtname(char *name, int16_t len);

// Room for a session file name: "STU", the number, the terminator.
constexpr size_t namebytes = 12;

// "STU" and the number, for 1..maxsessions; out holds namebytes.
void sessionname(int16_t n, char *out);
// True when file STUn is present in any form (a file, a folder, a dangling link).
bool sessionexists(int16_t n);
// Removes STUn; false (errno set) when it could not be removed.
bool removesessionfile(int16_t n);

// The whole file for `p`: L1..L4, the four strings in stored form, history bytes 0..1800, and
// then the memory block of the scheduled words, which readers of the bare layout ignore:
//   "ZDMS", version (16 bits), count N (16 bits), N entries of 22 bytes (history byte number
//   1..1800 in rising order, 16 bits; difficulty and stability, 64-bit IEEE doubles; day of the
//   last review, 32 bits), and a CRC-32 (as zlib's) of everything from "ZDMS" to the last entry.
// All little-endian. A session with no scheduled word has no block: the file is the bare layout.
std::vector<uint8_t> sessionbytes(const personaldata &p);

// Reads a session file's bytes into `row` (names back from stored form, exists = 1) and, when
// `history` is given, its history into history[0..4800] (bytes the file lacks beyond the 1801
// set to 0). False for a damaged or foreign file: a length of 0 or beyond its field or the file,
// a string without its terminator, fewer than 1801 history bytes, or a verifier that is not an
// accepted password hash; `row`, `history` and `memory` are then left untouched.
// `memory`, when given, gets the 1801 memory states of the block; every word is unscheduled
// when the file has no block (an older file, another program's) or a damaged one. `block` says
// which. A file with a block keeps its history to the 1801 bytes; other bytes after the history
// (a foreign file's) go into the history's spare capacity as before.
bool parsesession(const uint8_t *bytes, size_t size, personaldata2 *row, uint8_t *history,
                  memorystate *memory = nullptr, memoryblock *block = nullptr);

// Which file a session file is on disk, to tell whether another trainer has replaced or
// changed it since it was read: its file number, size and time of change.
struct fileid {
    bool present = false;
    uint64_t dev = 0;
    uint64_t ino = 0;
    int64_t size = 0;
    int64_t mtimesec = 0;
    int64_t mtimensec = 0;
};

// The identity of STUn now (not present when it is missing).
fileid sessionid(int16_t n);
// The same file unchanged, or both missing.
bool samefile(const fileid &a, const fileid &b);

// Reads STUn of `folder` (the working folder when empty) through parsesession; false when it is
// missing, not a regular file, unreadable or damaged. `id`, when given, gets the identity of
// the file read; `memory` and `block` as parsesession fills them.
bool readsessionfile(int16_t n, personaldata2 *row, uint8_t *history, fileid *id = nullptr,
                     memorystate *memory = nullptr, memoryblock *block = nullptr,
                     const std::string &folder = std::string());

// Puts `bytes` on disk as STUn through the atomic writer; a symbolic link STUn stays and the
// file it leads to gets the contents. True only when all of it succeeded; otherwise the old file
// is untouched and no temporary file is left.
bool writesessionfile(int16_t n, const std::vector<uint8_t> &bytes);

// The save of an open session: writesessionfile, and on a server's class folder the server's
// write first, which refuses a file another device has changed since this one read it.
// 1 written, 0 refused as changed elsewhere, -1 not written.
int16_t replacesessionfile(int16_t n, const std::vector<uint8_t> &bytes);

// The delete of a chosen session: removesessionfile made lasting, and on a server's class
// folder the server's delete first (only of the copy read last): 1 removed, 0 refused as
// changed elsewhere, -1 not removed.
int16_t deletesessionfile(int16_t n);

// Brings the local copies of a server's class folder up to date before a list is read; nothing
// where the working folder holds the files itself.
void refreshsessions();

// Creates STUn with `bytes` only if no STUn exists, in one step another trainer cannot come
// between (on a server's class folder, the server's): 1 created, 0 the number is taken, -1 the
// file could not be written.
int16_t createsessionfile(int16_t n, const std::vector<uint8_t> &bytes);

// Removes, at start-up, the temporary files and lock files of the working folder that trainers
// which died left behind: only names of our own patterns, and only where no running trainer
// holds that session's lock.
void clearleftovers();
