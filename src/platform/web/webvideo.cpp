// Web backend: the page's canvas shows the shared framebuffer, and the page's mouse, touch and
// keyboard events, clock and timers stand in for the desktop's.
//
// Video. The picture is shown by the rule every backend follows (platform/pacing.cpp): a
// changed picture goes out when the program waits for input, and an animation as it draws, at
// most once per frame interval. Going out means: the palette indices go through the 16-colour
// palette (with the pointer composited, never into the framebuffer) into one 640x480 RGBA
// buffer, and the next animation frame copies that buffer to the canvas. The browser paints
// only while the program yields, so the program yields until that frame has been shown (or
// input arrives). The canvas always holds 640x480 pixels; the page scales it with CSS.
//
// Input and idling. The page queues its events in order (each button change an entry of its
// own); every mouse read and keyboard test takes them into the shared queues. Where the rule
// lets a backend block, the poll yields to the browser until the next event or a 1-second
// safety wake-up: a screen waiting for input costs no CPU. The yield unwinds and later resumes
// the program's stack (ASYNCIFY).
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
EM_JS(void, webqueueframe, (uint8_t * pixels), {
    var zd = Module.zd;
    zd.framepending = true;
    requestAnimationFrame(function() {
        var view = new Uint8ClampedArray(HEAPU8.buffer, pixels, 640 * 480 * 4);
        zd.context.putImageData(new ImageData(view, 640, 480), 0, 0);
        zd.framepending = false;
        zd.frames++;
        if (zd.frames == 1 && zd.firstshown) zd.firstshown();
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
        var timer = setTimeout(
            function() { zd.wake(); }, ms);
        zd.waiting = function()
        {
            clearTimeout(timer);
            resolve();
        };
    });
});

EM_JS(void, webfullscreen, (), {
    if (document.fullscreenElement)
        document.exitFullscreen();
    else if (Module.zd.screen.requestFullscreen)
        Module.zd.screen.requestFullscreen();
});

EM_JS(double, webnow, (), { return Date.now(); });

// Copies the session folder to the browser's lasting storage; 1 when that worked. The page
// then brings its export list up to date (and asks the browser to keep the storage). With a
// class folder the sessions are on the server already, and the settings file alone is kept on
// the device.
EM_ASYNC_JS(int, websyncfiles, (), {
    if (typeof zdfolder != 'undefined' && zdfolder.url) {
        var kept = await zdfolder.keepsettings();
        if (Module.zd.synced) Module.zd.synced(kept);
        return kept ? 1 : 0;
    }
    return await new Promise(function(resolve) {
        FS.syncfs(
            false, function(err) {
                if (Module.zd.synced) Module.zd.synced(!err);
                resolve(err ? 0 : 1);
            });
    });
});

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
pacing pace;
// The browser's animation frames come once per display refresh.
constexpr int64_t frameinterval = 16;
// Longest yield for a frame to be shown; a hidden tab shows none.
constexpr int framewaitms = 50;

int16_t clamp16(int v)
{
    return int16_t(std::clamp(v, -32768, 32767));
}

// The page's clock for pacing: milliseconds that never run backwards.
int64_t pacems()
{
    return int64_t(emscripten_get_now());
}

// Yields until the frame sent last has been shown (or input arrives).
void waitframe()
{
    if (webframepending()) webwait(framewaitms);
}

// The palette in the canvas's R, G, B, A byte order (little-endian words 0xAABBGGRR).
struct canvaspalette {
    uint32_t words[16];
    canvaspalette()
    {
        for (int i = 0; i < 16; ++i) {
            const uint32_t p = argbpalette[i];
            words[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
};
const canvaspalette canvascolours;

// The picture in the canvas's byte order, in one pass, sent to the next animation frame.
void convert()
{
    framergba(rgba, scrwidth, pointerinside, canvascolours.words);
    markpresented();
    webqueueframe(reinterpret_cast<uint8_t *>(rgba));
    mustpresent = false;
}

// Shows a changed picture: at once after a wait, and no sooner than one frame interval after
// the last one while the program draws on without waiting; then yields for the browser to show
// it. True when there was one to show.
bool showchanges()
{
    if (!(mustpresent || screenchanged())) return false;
    waitframe();  // one picture per frame: the one sent before goes first
    const int64_t now = pacems();
    if (!presentnow(pace, now, frameinterval))
        webwait(int(frameinterval - (now - pace.lastpresent)));
    convert();
    markshown(pace, pacems());
    waitframe();
    return true;
}

// Yields until the next event (or the safety wake-up).
void block()
{
    webwait(safetywaitms);
    markblocked(pace);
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

// Takes in the events; at a wait (see afterpoll) shows a changed picture or else yields until
// the next event, unless input already waits for the program.
void poll()
{
    const bool got = takeevents();
    switch (afterpoll(pace, got, pacems(), frameinterval)) {
        case pollstep::go:
            return;
        case pollstep::frame:
            showchanges();
            return;
        case pollstep::wait:
            if (!showchanges() && mayblock()) block();
            return;
    }
}

// getch found no byte: show the picture, then wait for the next event.
void waitkey()
{
    takeevents();
    if (!keyqueueempty() || closepending()) return;
    if (showchanges()) return;
    if (mayblock()) block();
}

int64_t wallms()
{
    return int64_t(webnow());
}

// The pause keeps the page alive: the pointer follows the mouse, changed pictures are shown,
// keys typed and clicks made meanwhile wait to be read after it (mousepause).
void pause(int16_t secs)
{
    if (secs <= 0) return;
    const int64_t deadline = wallms() + int64_t(secs) * 1000;
    for (int64_t now = wallms(); now < deadline; now = wallms()) {
        takeevents();
        mousepause();
        showchanges();
        webwait(int(std::min<int64_t>(deadline - now, safetywaitms)));
        markblocked(pace);
    }
    takeevents();
    mousepause();
    showchanges();
}

// updatescreen: what has been drawn goes to the canvas, and the page gets to show it before
// the program goes on (a password check that takes a moment shows its message first).
void showpicture()
{
    takeevents();
    showchanges();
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
    backend.pollmouse = poll;
    backend.pollkeys = poll;
    backend.waitkey = waitkey;
    backend.nowms = wallms;
    backend.pause = pause;
    backend.warp = nullptr;  // a page cannot move the system's pointer
    backend.show = showpicture;
    persisthook = persist;
    pace = pacing{};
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
