// A class folder kept on a server instead of the disk (the web page's WebDAV folder): the
// session files stay in the working folder as local copies, and a backend that has such a
// folder installs these hooks so that every lock, save, new session and delete also happens on
// the server, under the server's own checks. Without a folder the hooks are not set and the
// working folder alone holds the files.
#pragma once

#include <cstddef>
#include <cstdint>

struct folderhooks {
    // Brings the local copies of STU1..STU22 up to date with the server (before a list).
    void (*refresh)();
    // Takes the server's lock of STUn: 1 held (or the server has no locks), 0 held by another
    // device.
    int16_t (*lock)(int16_t n);
    // Gives the lock of STUn back.
    void (*unlock)(int16_t n);
    // Writes STUn on the server: `create` only where no STUn is, else only over the copy this
    // device read last. 1 written, 0 refused (changed by another device, or the number taken),
    // -1 not written (the server cannot be reached or refused the write).
    int16_t (*put)(int16_t n, const uint8_t *bytes, size_t size, bool create);
    // Removes STUn from the server if it is still the copy read last: 1 removed, 0 changed,
    // -1 not removed.
    int16_t (*remove)(int16_t n);
};

// The folder's hooks, nullptr when the files live in the working folder only.
extern const folderhooks *remotefolder;
