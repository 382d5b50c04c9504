// The synthesiser behind engine.h: libespeak-ng with its German voice, rendering into memory
// (synchronous output, samples handed to a callback), never to a sound card or a file.
// The library is opened at the first word, not linked into the program, so that a trainer
// that never speaks (no sound card, speech switched off) never loads it or its own libraries.
#include <dlfcn.h>
#include <espeak-ng/speak_lib.h>

#include <clocale>
#include <cstring>
#include <string>

#include "platform/sdl/engine.h"

namespace {

// The entry points taken from the library.
struct espeakapi {
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetSynthCallback) setsynthcallback = nullptr;
    decltype(&espeak_SetVoiceByName) setvoicebyname = nullptr;
    decltype(&espeak_SetParameter) setparameter = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
};
espeakapi api;
// Set once the first open has been tried; `rate` is its result (0: none).
bool tried = false;
int32_t rate = 0;

// Where the rendering in progress sends its samples.
enginesink currentsink = nullptr;
void *currentuser = nullptr;

// Called by the library with each piece of samples; 1 asks it to stop.
int onsamples(short *wav, int count, espeak_EVENT *)
{
    if (wav == nullptr || count <= 0 || currentsink == nullptr) return 0;
    return currentsink(reinterpret_cast<const int16_t *>(wav), size_t(count), currentuser) ? 0 : 1;
}

template <typename T>
bool take(void *lib, const char *name, T &out)
{
    out = reinterpret_cast<T>(dlsym(lib, name));
    return out != nullptr;
}

int32_t load()
{
    void *lib = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return 0;
    if (!take(lib, "espeak_Initialize", api.initialize) ||
        !take(lib, "espeak_SetSynthCallback", api.setsynthcallback) ||
        !take(lib, "espeak_SetVoiceByName", api.setvoicebyname) ||
        !take(lib, "espeak_SetParameter", api.setparameter) ||
        !take(lib, "espeak_Synth", api.synth))
        return 0;
    // The library switches the whole process's character type to UTF-8 as it starts. The
    // window's keyboard code reads typed letters under the locale it was opened with, and a
    // German letter typed after the switch came out garbled or past the end of SDL's buffer;
    // the library decodes its UTF-8 text by itself, so the old locale goes back at once.
    const char *was = std::setlocale(LC_CTYPE, nullptr);
    const std::string before = was != nullptr ? was : "C";
    // Pieces of 20 ms: the first sound is ready long before the whole word is.
    const int r = api.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 20, nullptr, espeakINITIALIZE_DONT_EXIT);
    std::setlocale(LC_CTYPE, before.c_str());
    if (r <= 0) return 0;
    api.setsynthcallback(onsamples);
    if (api.setvoicebyname("de") != EE_OK) return 0;
    // A little slower than the voice's everyday pace: these are words to learn.
    api.setparameter(espeakRATE, 150, 0);
    return r;
}

}  // namespace

int32_t engineopen()
{
    if (!tried) {
        tried = true;
        rate = load();
    }
    return rate;
}

bool enginerender(const char *utf8, enginesink sink, void *user)
{
    if (engineopen() == 0 || utf8 == nullptr || sink == nullptr) return false;
    currentsink = sink;
    currentuser = user;
    const espeak_ERROR e = api.synth(utf8, std::strlen(utf8) + 1, 0, POS_CHARACTER, 0,
                                     espeakCHARS_UTF8, nullptr, nullptr);
    currentsink = nullptr;
    currentuser = nullptr;
    return e == EE_OK;
}
