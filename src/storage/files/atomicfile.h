// The one way a file is written: the whole new contents in a temporary file beside the target,
// flushed to the disk, then put in the target's place in one step, so that a reader sees either
// the old file or the new one and a crash at any moment leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// How writeatomic treats what is already at the name (flags, combined with |).
// Only where no file of that name exists yet, in one step no other writer can come between.
constexpr uint8_t keepexisting = 1;
// A symbolic link at the name stays a link: the file at the end of it gets the new contents
// (its temporary beside that file). Without this flag the link itself is replaced by the file.
constexpr uint8_t throughlinks = 2;

// Puts `size` bytes at `path`. The temporary is an unnamed file where the system offers one
// (nothing to leave behind on a crash), otherwise "<name>.new." and six random letters or
// digits, made exclusively and never through a link. The new file keeps the mode and, where
// the system allows, the owner and group of the file it replaces; a new file gets the mode the
// umask gives. Only a regular file or a link is replaced: anything else at the name (a device,
// a FIFO, a folder) is refused with EEXIST. 1 written; 0 the name was taken (keepexisting only);
// -1 failed with errno saying why, the old file untouched and no temporary left behind.
int16_t writeatomic(const std::string &path, const void *bytes, size_t size, uint8_t how = 0);

// writeatomic of a whole text, replacing whatever file is there; false (errno set) on failure.
bool writefile(const std::string &path, const std::string &text);

// Whether unnamed temporaries are tried (on by default); tests switch them off to walk the
// named path that other systems take.
void setunnamedtemporaries(bool on);

// The folder part of `path` ("." for a bare name, "/" for a file at the root).
std::string folderof(const std::string &path);
