// The web version's voice: the browser's own speech synthesis says the German words, in a
// German voice where the browser has one. Nothing is queued behind older words: each new
// word, and every cut, cancels what is still being said. A browser without speech synthesis
// counts as a machine without a sound device: the voice stays silent and says nothing of it.
#include <emscripten.h>

#include "platform/voice.h"

namespace {

// The bodies are JavaScript, which the C++ formatter would break (it splits !== and =>).
// clang-format off
EM_JS(int, webvoiceready, (), {
    return (typeof speechSynthesis !== 'undefined' &&
            typeof SpeechSynthesisUtterance !== 'undefined') ? 1 : 0;
});

EM_JS(void, webvoicesay, (const char *text), {
    if (typeof speechSynthesis === 'undefined') return;
    speechSynthesis.cancel();
    const u = new SpeechSynthesisUtterance(UTF8ToString(text));
    u.lang = 'de-DE';
    const german = speechSynthesis.getVoices().find(v => v.lang && v.lang.startsWith('de'));
    if (german) u.voice = german;
    speechSynthesis.speak(u);
});

EM_JS(void, webvoicecut, (), {
    if (typeof speechSynthesis !== 'undefined') speechSynthesis.cancel();
});
// clang-format on

// What is known of the browser's speech: asked once, at the first word.
voicedevice state = voicedevice::unknown;

void tryopen()
{
    if (state == voicedevice::unknown)
        state = webvoiceready() ? voicedevice::open : voicedevice::none;
}

}  // namespace

void voicewarm()
{
    tryopen();
}

void voicesay(const char *utf8)
{
    tryopen();
    if (state == voicedevice::open && utf8 != nullptr) webvoicesay(utf8);
}

void voicecut()
{
    if (state == voicedevice::open) webvoicecut();
}

voicedevice voicestatus()
{
    return state;
}

void voiceclose()
{
    voicecut();
    state = voicedevice::unknown;
}
