// Web backend: the page's canvas shows the shared framebuffer, and the page's mouse, touch and
// keyboard events, clock and timers stand in for the desktop's.
//
// Video. When a poll finds the picture changed and the page has shown the previous one, the
// palette indices go through the 16-colour palette (with the pointer composited, never into the
// framebuffer) into one 640x480 RGBA buffer, and the next animation frame copies that buffer to
// the canvas. So a picture is converted at most once per change and at most once per frame. The
// canvas always holds 640x480 pixels; the page scales it with CSS (crisp, letterboxed).
//
// Input and idling. The page queues its events in order (each button change an entry of its
// own); every mouse read and keyboard test takes them into the shared queues. The program's
// loops poll, so after a run of polls with nothing new the poll yields to the browser until the
// next event, the shown frame or a 1-second safety wake-up: a screen waiting for input costs no
// CPU. The yield unwinds and later resumes the program's stack (ASYNCIFY).
//
// Files. The working folder is the browser's storage (IndexedDB through IDBFS, mounted by the
// page); persistfiles() copies it there after every save and delete, and a failed copy is a
// failed save. In this runtime fsync() copies the whole folder too (and reports failure), so a
// save makes a few copies; the files are small and a copy takes milliseconds.
#include <emscripten.h>

#include <algorithm>

#include "platform/backend.h"
#include "platform/web/webkeys.h"

// ---- The page's side ------------------------------------------------------------------------
// Set up by index.html before the program starts: Module.zd holds the event queue, the canvas
// and a function that wakes a waiting poll.

// The page's JavaScript, kept as written (the C++ layout would break it).
// clang-format off
// Next queued event into `ints` (and the key's names into `key` and `code`): 0 none, 1 key
// (ints[0] modifier flags), 2 pointer (buttons, x, y), 3 the pointer left (0) or entered (1).
EM_JS(int, webnextevent, (int *ints, char *key, char *code, int cap), {
    var zd = Module.zd;
    if (zd.events.length == 0) return 0;
    var e = zd.events.shift();
    if (e[0] == 1) {
        HEAP32[ints >> 2] = e[1];
        stringToUTF8(e[2], key, cap);
        stringToUTF8(e[3], code, cap);
    } else {
        for (var i = 1; i < e.length; ++i) HEAP32[(ints >> 2) + i - 1] = e[i];
    }
    return e[0];
});

// True while a converted frame waits for its animation frame.
EM_JS(int, webframepending, (), { return Module.zd.framepending ? 1 : 0; });

// Shows the RGBA buffer at `pixels` on the canvas at the next animation frame.
EM_JS(void, webqueueframe, (uint8_t *pixels), {
    var zd = Module.zd;
    zd.framepending = true;
    requestAnimationFrame(function() {
        var view = new Uint8ClampedArray(HEAPU8.buffer, pixels, 640 * 480 * 4);
        zd.context.putImageData(new ImageData(view, 640, 480), 0, 0);
        zd.framepending = false;
        zd.frames++;
        if (zd.onframe) zd.onframe();
        zd.wake();
    });
});

// Yields to the browser until an event arrives, a frame has been shown, or `ms` have passed.
// A hidden tab shows no frames, so a wait for one there lasts as long as the safety wait.
EM_ASYNC_JS(void, webwait, (int ms), {
    var zd = Module.zd;
    if (zd.events.length > 0) return;
    if (document.hidden) ms = Math.max(ms, 1000);
    await new Promise(function(resolve) {
        var timer = setTimeout(function() { zd.wake(); }, ms);
        zd.waiting = function() {
            clearTimeout(timer);
            resolve();
        };
    });
});

EM_JS(void, webfullscreen, (), {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (Module.zd.screen.requestFullscreen) Module.zd.screen.requestFullscreen();
});

EM_JS(double, webnow, (), { return Date.now(); });

// Copies the session folder to the browser's lasting storage; 1 when that worked. The export
// list under the canvas is brought up to date afterwards.
EM_ASYNC_JS(int, websyncfiles, (), {
    return await new Promise(function(resolve) {
        FS.syncfs(false, function(err) {
            if (Module.zd.refresh) setTimeout(Module.zd.refresh, 0);
            resolve(err ? 0 : 1);
        });
    });
});
// clang-format on

namespace {
// Result of the last initgraph and its message.
int16_t result = -1;
// The picture as the canvas gets it: RGBA bytes, row by row.
uint32_t rgba[scrheight * scrwidth];
// The pointer is over the canvas; outside it the page shows the system's pointer, so ours is
// left out of the picture.
bool pointerinside = true;
// The canvas must be drawn whatever changed (first frame, pointer left or came back).
bool mustpresent = true;
// Polls in a row that found nothing new.
int quiet = 0;
// Yield while a frame waits for the browser to show it; it wakes the poll when shown.
constexpr int framewaitms = 50;

int16_t clamp16(int v)
{
    return int16_t(std::clamp(v, -32768, 32767));
}

// 0xAARRGGBB words to the canvas's R, G, B, A byte order.
void convert()
{
    framergba(rgba, scrwidth, pointerinside);
    for (uint32_t &p : rgba) p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    markpresented();
    webqueueframe(reinterpret_cast<uint8_t *>(rgba));
    mustpresent = false;
}

// Takes the page's queued events into the shared queues; true when one was input.
bool takeevents()
{
    bool got = false;
    int ints[4];
    char key[40], code[40];
    for (;;) {
        const int type = webnextevent(ints, key, code, int(sizeof key));
        if (type == 0) return got;
        if (type == 1) {
            if (webfullscreentoggle(key, ints[0])) {
                webfullscreen();
                got = true;
                continue;
            }
            uint8_t bytes[2];
            const int n = webkeybytes(key, code, ints[0], bytes);
            for (int i = 0; i < n; ++i) keyinput(bytes[i]);
            got = got || n > 0;
        } else if (type == 2) {
            mouseinput(clamp16(ints[0]), clamp16(ints[1]), clamp16(ints[2]));
            got = true;
        } else if (type == 3) {
            pointerinside = ints[0] != 0;
            mustpresent = true;
        }
    }
}

// A changed picture goes to the canvas when the page has shown the last one.
bool showchanged()
{
    if (!(mustpresent || screenchanged())) return false;
    if (webframepending()) return true;
    convert();
    return false;
}

// Takes in the events and shows a changed picture. A poll that has found nothing new
// `quietpolls` times in a row yields until the next event (or the shown frame, when a changed
// picture waits for one).
void pump()
{
    const bool got = takeevents();
    if (got) quiet = 0;
    const bool waiting = showchanged();
    // Never yields while keys or clicks already wait for the program: a backlog is worked off
    // at full speed.
    if (got || ++quiet < quietpolls || !mayblock()) return;
    webwait(waiting ? framewaitms : safetywaitms);
    quiet = 0;
    takeevents();
    showchanged();
}

int64_t wallms()
{
    return int64_t(webnow());
}

// The pause keeps the page alive: the pointer follows the mouse, changed pictures are shown,
// keys typed meanwhile wait in the buffer; clicks made during it are not read later as answers.
void pause(int16_t secs)
{
    if (secs <= 0) return;
    const int64_t deadline = wallms() + int64_t(secs) * 1000;
    for (int64_t now = wallms(); now < deadline; now = wallms()) {
        takeevents();
        mouseflush();
        const bool waiting = showchanged();
        webwait(int(std::min<int64_t>(deadline - now, waiting ? framewaitms : safetywaitms)));
    }
    takeevents();
    mouseflush();
    showchanged();
    quiet = 0;
}

// updatescreen: what has been drawn goes to the canvas, and the page gets to show it before
// the program goes on (a password check that takes a moment shows its message first).
void showpicture()
{
    takeevents();
    showchanged();
    if (webframepending()) webwait(framewaitms);
}

bool persist()
{
    return websyncfiles() != 0;
}
}  // namespace

void initgraph(int16_t *, int16_t *, const char *)
{
    rasterinit();
    mousedriverinit();
    keyboardinit();
    backend.pollmouse = pump;
    backend.pollkeys = pump;
    backend.waitkey = pump;
    backend.nowms = wallms;
    backend.pause = pause;
    backend.warp = nullptr;  // a page cannot move the system's pointer
    backend.show = showpicture;
    persisthook = persist;
    quiet = 0;
    // The first poll shows the first picture; the page is black until then anyway.
    mustpresent = true;
    pointerinside = true;
    result = 0;
}

int16_t graphresult()
{
    return result;
}

const char *grapherrormsg(int16_t code)
{
    return code == 0 ? "No error" : "Graphics error";
}

void closegraph()
{
    defaulthooks();
    persisthook = nullptr;
    result = -1;
}
