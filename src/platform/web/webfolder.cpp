// The web page's class folder on the school's WebDAV server: the session hooks of
// platform/folder.h, each a call into the page's folder script (webfolder.js), which speaks
// WebDAV and keeps the local copies in the session folder up to date. The program waits for each
// answer (the calls are asynchronous in the page). When the page names no folder, no hook is set
// and the sessions stay in the browser's storage.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>

#include "platform/folder.h"

namespace {
EM_JS(int, webfolderon, (), { return typeof zdfolder != 'undefined' && zdfolder.url ? 1 : 0; });

EM_ASYNC_JS(void, webfolderrefresh, (), { await zdfolder.refresh(); });

EM_ASYNC_JS(int, webfolderlock, (int n), { return await zdfolder.lock(n); });

EM_ASYNC_JS(void, webfolderunlock, (int n), { await zdfolder.unlock(n); });

EM_ASYNC_JS(int, webfolderput, (int n, const uint8_t *bytes, int size, int create), {
    // A copy: the program's memory may move while the write waits.
    var data = HEAPU8.slice(bytes, bytes + size);
    return await zdfolder.put(n, data, create != 0);
});

EM_ASYNC_JS(int, webfolderremove, (int n), { return await zdfolder.remove(n); });

void refresh()
{
    webfolderrefresh();
}

int16_t lock(int16_t n)
{
    return int16_t(webfolderlock(n));
}

void unlock(int16_t n)
{
    webfolderunlock(n);
}

int16_t put(int16_t n, const uint8_t *bytes, size_t size, bool create)
{
    return int16_t(webfolderput(n, bytes, int(size), create ? 1 : 0));
}

int16_t remove(int16_t n)
{
    return int16_t(webfolderremove(n));
}

const folderhooks hooks = {refresh, lock, unlock, put, remove};

// The page has read its settings and the folder before the program's memory exists, so the
// hooks are set as the program loads, before its main runs.
struct install {
    install()
    {
        if (webfolderon()) remotefolder = &hooks;
    }
} installed;
}  // namespace
