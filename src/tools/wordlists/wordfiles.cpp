// Files for the word-list import and export: size-limited reading, the long-line check, the
// write through a temporary file, text made safe for messages, and the shared text helpers.
#include "tools/wordlists/wordfiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "charset/charset.h"
#include "storage/files/atomicfile.h"
#include "storage/files/readfile.h"

// The three checks cover the named faults, each with its own message that starts with the path.
// Any other value of fault counts as success, so a new kind of readfault needs a branch here.
bool readinput(const std::string &path, std::string *text, std::string *error)
{
    // Only a regular file, opened without waiting on it: a FIFO or device is refused at once.
    const readfault fault = readregular(path, maxinputbytes, text);
    if (fault == readfault::cannotopen || fault == readfault::notafile) {
        *error = path + ": cannot be opened (" + faulttext(fault) + ")";
        return false;
    }
    if (fault == readfault::toolarge) {
        *error = path + ": larger than 50 MiB, too large for a word list";
        return false;
    }
    if (fault == readfault::cannotread) {
        *error = path + ": cannot be read";
        return false;
    }
    return true;
}

inputbuffer::~inputbuffer()
{
    if (file) std::fclose(file);
}

// Returns the next byte without consuming it. The block is refilled only once every byte in it has
// been taken, since a refill overwrites it.
inputbuffer::int_type inputbuffer::underflow()
{
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const size_t n = file ? std::fread(block, 1, sizeof block, file) : 0;
    if (n == 0) {
        // fread gives 0 both at the end of the file and on an error. The stream sees eof either
        // way, so failed is what tells a broken read from a complete one, and once set it stays
        // set.
        failed = failed || (file && std::ferror(file));
        return traits_type::eof();
    }
    setg(block, block, block + n);
    return traits_type::to_int_type(block[0]);
}

// Shows the bytes already buffered without consuming them, reading a block first when none are
// left. The result is empty at the end of the input, and gptr() is still null if no block was ever
// read.
std::string inputbuffer::ahead()
{
    if (gptr() == egptr()) underflow();
    return gptr() ? std::string(gptr(), egptr()) : std::string();
}

bool openinput(const std::string &path, inputbuffer *in, std::string *error)
{
    readfault fault = readfault::none;
    in->file = fopenregular(path, &fault);
    if (!in->file) {
        *error = path + ": cannot be opened (" + faulttext(fault) + ")";
        return false;
    }
    struct stat st {};
    // The size comes from the open file, not from the path, so it belongs to the file that will be
    // read. On refusal the file stays open in the buffer, whose destructor closes it.
    if (fstat(fileno(in->file), &st) == 0 && static_cast<uint64_t>(st.st_size) > maxinputbytes) {
        *error = path + ": larger than 50 MiB, too large for a word list";
        return false;
    }
    return true;
}

// Gives the number, counted from 1, of the first line over maxlinebytes, or 0 when there is none.
// The newline is not part of the length.
int32_t longline(const std::string &text)
{
    int32_t line = 1;
    size_t from = 0;
    while (from <= text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        if (end - from > maxlinebytes) return line;
        from = end + 1;
        ++line;
    }
    return 0;
}

bool writeresult(const std::string &path, const std::string &text, std::string *error)
{
    if (path == "-") {
        // The flush is part of the check: fwrite may only fill the stdio buffer, and a full disk
        // would then show up first in fflush.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0) {
            *error = "standard output cannot be written";
            return false;
        }
        return true;
    }
    if (!writefile(path, text)) {
        *error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

// The limit is tested before each character and in bytes, so a character is never split but the
// last may run over: with longest 5 and 4 bytes written, a two-byte letter gives 6.
std::string printable(const std::string &text, size_t longest)
{
    std::string out;
    for (size_t i = 0; i < text.size() && out.size() < longest;) {
        const size_t at = i;
        const int32_t cp = utf8decode(text.data(), text.size(), &i);
        if (cp < 0)
            out += '?';
        else if (cp < 32 || cp == 127)
            out += cp == '\t' ? ' ' : '?';
        else
            out.append(text, at, i - at);
    }
    return out;
}

std::string fromcp1252(const std::string &text)
{
    // 0x80..0x9F; the rest of the upper half is Latin-1, the code points of the bytes.
    static const uint16_t high[32] = {
        0x20ac, 0xfffd, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xfffd, 0x017d, 0xfffd, 0xfffd, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
        0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0xfffd, 0x017e, 0x0178};
    std::string out;
    for (unsigned char c : text) {
        char bytes[4];
        out.append(bytes, utf8encode(c >= 0x80 && c < 0xa0 ? high[c - 0x80] : c, bytes));
    }
    return out;
}

// Changes ASCII letters only; the bytes of UTF-8 umlauts stay as they are, so "Ä" is not lowered.
std::string lowered(const std::string &s)
{
    std::string out = s;
    for (auto &c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string trimmed(const std::string &s)
{
    size_t from = s.find_first_not_of(" \t\r\n");
    if (from == std::string::npos) return "";
    size_t to = s.find_last_not_of(" \t\r\n");
    return s.substr(from, to - from + 1);
}
