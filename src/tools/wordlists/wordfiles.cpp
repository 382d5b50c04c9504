// Files for the word-list import and export: size-limited reading, the long-line check, the
// write through a temporary file, text made safe for messages, and the shared text helpers.
#include "tools/wordlists/wordfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "charset/charset.h"

bool readinput(const std::string &path, std::string *text, std::string *error)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = path + ": cannot be opened (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<uint64_t>(st.st_size) > maxinputbytes) {
        std::fclose(f);
        *error = path + ": larger than 50 MiB, too large for a word list";
        return false;
    }
    text->clear();
    char block[65536];
    bool toolarge = false;
    for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) {
        text->append(block, n);
        // A pipe or a device has no size to look at beforehand.
        if (text->size() > maxinputbytes) {
            toolarge = true;
            break;
        }
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (toolarge) {
        *error = path + ": larger than 50 MiB, too large for a word list";
        return false;
    }
    if (failed) {
        *error = path + ": cannot be read";
        return false;
    }
    return true;
}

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
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0) {
            *error = "standard output cannot be written";
            return false;
        }
        return true;
    }
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        *error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    // mkstemp makes the file private; a word list is an ordinary file.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    int saved = errno;
    if (ok && fsync(fd) != 0) {
        ok = false;
        saved = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        *error = path + ": cannot be written (" + std::strerror(saved) + ")";
    }
    return ok;
}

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
