// Files for the word-list import and export: reading an input within its size limits, writing
// a result through a temporary file that is renamed into place, and the text helpers they share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <streambuf>
#include <string>

constexpr uint64_t maxinputbytes = 50ull * 1024 * 1024;  // a word list is never near this
constexpr size_t maxlinebytes = 64 * 1024;

// Reads a whole file; false with a one-line message (naming the file) in *error when it cannot
// be read or is larger than maxinputbytes.
bool readinput(const std::string &path, std::string *text, std::string *error);

// An input file as a stream buffer, read in blocks.
struct inputbuffer : std::streambuf {
    FILE *file = nullptr;
    bool failed = false;  // a read failed: what came before is not the whole file
    char block[65536];
    ~inputbuffer() override;
    int_type underflow() override;
    // The bytes read ahead and not yet taken: the file's start before anything is taken.
    std::string ahead();
};

// Opens a file to be read as a stream, the one way files are opened (never waiting on a FIFO
// or a device, only a regular file); false with a one-line message when it cannot be opened,
// is not a regular file or is larger than maxinputbytes.
bool openinput(const std::string &path, inputbuffer *in, std::string *error);

// The number (from 1) of the first line longer than maxlinebytes, or 0.
int32_t longline(const std::string &text);

// Writes `text` to `path` through a temporary file beside it, renamed over `path` when
// complete; "-" writes to standard output. False with a one-line message in *error.
bool writeresult(const std::string &path, const std::string &text, std::string *error);

// Text safe for a one-line message or a comment: control characters and bytes that are not
// UTF-8 become '?', and it is cut to `longest` bytes.
std::string printable(const std::string &text, size_t longest = 60);

// Windows-1252 text as UTF-8 (the five bytes it leaves undefined become U+FFFD).
std::string fromcp1252(const std::string &text);

// ASCII letters in lower case, everything else as it is.
std::string lowered(const std::string &s);
// Without leading and trailing spaces, tabs and line ends.
std::string trimmed(const std::string &s);
