// The web version's voice: the browser's own speech synthesis says the German words in a
// German voice. Without one (no speech synthesis, no German voice yet, or a word that failed)
// the voice counts as a machine without a sound device, and the loudspeaker mark shows it
// crossed out; the browser's voices often arrive a second or more after the start, and with
// them the voice is tried again.
//
// A word is let finish: the next word waits behind it, unless the student has pressed a key or
// a button since it began (moving on cuts it, as on the desktop). A cut that comes without such
// input (the next question being drawn) leaves it sounding too.
#include <emscripten.h>

#include "platform/voice.h"

namespace {

// The bodies are JavaScript, which the C++ formatter would break (it splits !== and =>).
// clang-format off
// Sets up the page's side once: the German voice, looked for again whenever the browser's list
// of voices changes (and the program woken, so that the mark follows), and whether a word
// failed. 1 when a German voice can speak now.
EM_JS(int, webvoiceready, (), {
    var zd = Module.zd;
    if (typeof speechSynthesis === 'undefined' || typeof SpeechSynthesisUtterance === 'undefined')
        return 0;
    if (!zd.voice) {
        zd.voice = { german: null, failed: false, spokeat: -1 };
        var look = function () {
            zd.voice.german = zdstart.germanvoice();
            zd.voice.failed = false;
            zd.wake();
        };
        look();
        speechSynthesis.addEventListener('voiceschanged', look);
    }
    return zd.voice.german && !zd.voice.failed ? 1 : 0;
});

// Cuts what is still being said when `always`, or when the student has pressed a key or a
// button since it began.
EM_JS(void, webvoicecut, (int always), {
    var zd = Module.zd;
    if (typeof speechSynthesis === 'undefined' || !zd.voice) return;
    if (always || zd.inputat >= zd.voice.spokeat) speechSynthesis.cancel();
});

EM_JS(void, webvoicesay, (const char *text), {
    var zd = Module.zd;
    if (!zd.voice || !zd.voice.german) return;
    if (zd.inputat >= zd.voice.spokeat) speechSynthesis.cancel();
    var failed = function () {
        zd.voice.failed = true;
        zd.wake();
    };
    try {
        var u = new SpeechSynthesisUtterance(UTF8ToString(text));
        u.lang = zd.voice.german.lang;
        try {
            u.voice = zd.voice.german;
        } catch (err) {
            // A voice the browser no longer knows: the language alone picks one.
        }
        u.onerror = function (e) {
            // A word cut by the next one is no failure of the voice.
            if (e.error !== 'interrupted' && e.error !== 'canceled') failed();
        };
        zd.voice.spokeat = performance.now();
        speechSynthesis.speak(u);
    } catch (err) {
        failed();
    }
});
// clang-format on

}  // namespace

void voicewarm()
{
    webvoiceready();
}

void voiceprobe()
{
    webvoiceready();
}

void voicesay(const char *utf8)
{
    if (utf8 != nullptr && webvoiceready()) webvoicesay(utf8);
}

void voicecut()
{
    webvoicecut(0);
}

voicedevice voicestatus()
{
    return webvoiceready() ? voicedevice::open : voicedevice::none;
}

void voiceclose()
{
    webvoicecut(1);
}
