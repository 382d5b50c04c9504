// A hook between the file-system calls of the storage layer: the one place where a screen above
// can look at the clock while files are listed, read, written or removed, and tell the student
// that a slow shared folder is still working.
#pragma once

// What is called at each step; nullptr calls nothing.
using filestepfn = void (*)();

// Makes `fn` the hook and gives back the one it replaces, so a caller can chain to it.
filestepfn setfilestep(filestepfn fn);

// Called by the storage code before each file-system call that may be slow.
void filestep();
