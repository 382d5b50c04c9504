// The one way a file is opened for reading: never blocking on what is at the name (a FIFO, a
// device), and only when it is a regular file, so a planted special file is refused at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Why a file could not be read.
enum class readfault : int8_t {
    none,        // read
    cannotopen,  // missing, no permission, ...: errno says why
    notafile,    // a folder, a FIFO, a device or a socket
    cannotread,  // a read failed: errno says why
    toolarge,    // more than the reader takes
};

// Opens the regular file at `path` for reading: its descriptor (blocking again, close-on-exec),
// or -1 with the fault in `fault` when given.
int openregular(const std::string &path, readfault *fault = nullptr);
// The same as a buffered file.
FILE *fopenregular(const std::string &path, readfault *fault = nullptr);

// Reads the rest of the open file `fd` into `out`, at most `most` bytes: toolarge when it holds
// more (`out` then holds the first `most`). The descriptor stays open.
readfault readopen(int fd, size_t most, std::string *out);

// Reads the whole regular file at `path` into `out`, at most `most` bytes: toolarge when it
// holds more (`out` then holds the first `most`).
readfault readregular(const std::string &path, size_t most, std::string *out);

// "not a file" or the system's text for errno, for a message about `fault`.
std::string faulttext(readfault fault);
