// The file-step hook.
#include "storage/files/filestep.h"

namespace {
// The hook, nullptr while no screen watches.
filestepfn hook = nullptr;
}  // namespace

filestepfn setfilestep(filestepfn fn)
{
    const filestepfn old = hook;
    hook = fn;
    return old;
}

void filestep()
{
    if (hook) hook();
}
