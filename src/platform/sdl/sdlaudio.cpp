// The SDL2 backend's voice (platform/voice.h): words rendered by the synthesiser into memory
// and played on SDL's audio device.
//
// Three threads meet here. The program's own thread only hands over text (voicesay) or asks
// for silence (voicecut) and never waits for anything slow. A worker thread of this module
// opens the audio device and the synthesiser at the first word and renders each word into
// the play buffer piece by piece, so the first sound goes out while the rest of the word is
// still being made. SDL's audio thread takes the samples from the play buffer. Every say and
// every cut starts a new generation: a rendering of an older generation stops at its next
// piece and its samples are dropped, so old words are cut, never queued. The device is closed
// again after a few seconds of silence, so an idle trainer wakes no audio thread.
#include "platform/sdl/sdlaudio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/engine.h"
#include "platform/voice.h"

namespace {

using steady = std::chrono::steady_clock;

// How long the device stays open after the last word has been played.
constexpr auto idleclose = std::chrono::seconds(5);
// Samples per device buffer: about 23 ms at the synthesiser's 22050 Hz.
constexpr Uint16 devicesamples = 512;
// A sample further from zero than this is heard.
constexpr int audible = 300;

// Everything the three threads share. It is made once and never destroyed: a program that
// exits without closing the display must not tear it down under a waiting worker or under
// SDL's audio thread.
struct sharedstate {
    // ---- The worker's requests (guarded by `mu`) ----
    std::mutex mu;
    std::condition_variable wake;
    // The word waiting for the worker, and whether there is one.
    std::string pendingtext;
    bool pending = false;
    // The worker is asked to get ready without a word, to look for a sound device, or to end.
    bool warmrequest = false, proberequest = false, quit = false;
    // The worker thread, started at the first use; joined by voiceclose.
    std::thread *worker = nullptr;

    // ---- Playing (guarded by `playmu`; the callback runs on SDL's audio thread) ----
    std::mutex playmu;
    // Samples of the word being played, where playing has got to, and its generation.
    std::vector<int16_t> playbuf;
    size_t playpos = 0;
    uint32_t playgen = 0;
    // When the latest word was said, and what has been measured of it.
    steady::time_point saidat;
    voicetiming timing;
};
sharedstate &shared = *new sharedstate;

// The generation of the latest say or cut; renderings of older ones stop.
std::atomic<uint32_t> generation{0};
std::atomic<int8_t> status{int8_t(voicedevice::unknown)};

// ---- The worker's own ----
SDL_AudioDeviceID device = 0;
bool audioinit = false;

double since(steady::time_point t)
{
    return std::chrono::duration<double, std::milli>(steady::now() - t).count();
}

void SDLCALL fill(void *, Uint8 *stream, int len)
{
    int16_t *out = reinterpret_cast<int16_t *>(stream);
    const size_t want = size_t(len) / sizeof(int16_t);
    size_t n = 0;
    {
        std::lock_guard<std::mutex> lock(shared.playmu);
        if (shared.playgen == generation.load()) {
            n = std::min(want, shared.playbuf.size() - shared.playpos);
            if (n > 0) {
                std::copy_n(shared.playbuf.data() + shared.playpos, n, out);
                if (shared.timing.firstsamples < 0)
                    shared.timing.firstsamples = since(shared.saidat);
                if (shared.timing.firstsound < 0)
                    for (size_t i = 0; i < n; ++i)
                        if (std::abs(int(out[i])) > audible) {
                            shared.timing.firstsound = since(shared.saidat);
                            break;
                        }
                shared.playpos += n;
            }
        }
    }
    std::fill(out + n, out + want, int16_t(0));
}

// True while samples of the current word are still to be played.
bool playing()
{
    std::lock_guard<std::mutex> lock(shared.playmu);
    return shared.playgen == generation.load() && shared.playpos < shared.playbuf.size();
}

// The ALSA library prints its failures on stderr by default; a machine without a sound card
// would see a screenful of them at the first word. SDL loads the same library by name, so
// its error handler, set here first, silences SDL's use of it too.
void SDLCALL quietalsa(const char *, int, const char *, int, const char *, ...) {}

void silencealsa()
{
    using handler = void (*)(const char *, int, const char *, int, const char *, ...);
    void *lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return;
    auto set = reinterpret_cast<int (*)(handler)>(dlsym(lib, "snd_lib_error_set_handler"));
    if (set != nullptr) set(quietalsa);
}

// The synthesiser, loaded once; false (and status none) when it is missing.
bool enginethere()
{
    if (status == int8_t(voicedevice::none)) return false;
    if (engineopen() != 0) return true;
    status = int8_t(voicedevice::none);
    return false;
}

// SDL's audio subsystem runs only while the device is open: its drivers keep threads of
// their own (a hot-plug watcher that wakes several times a second).
void quitaudio()
{
    if (audioinit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioinit = false;
}

bool opendevice()
{
    if (device != 0) return true;
    if (!enginethere()) return false;
    if (!audioinit) {
        silencealsa();
        audioinit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    SDL_AudioSpec want{};
    want.freq = engineopen();
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = devicesamples;
    want.callback = fill;
    SDL_AudioSpec have{};
    if (audioinit) device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        status = int8_t(voicedevice::none);
        quitaudio();
        return false;
    }
    status = int8_t(voicedevice::open);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

// Whether the machine has a sound device at all, asked without opening one or loading the
// synthesiser: none when SDL's audio finds no driver or no output device. A device that is
// listed is still tried at the first word.
void probedevice()
{
    if (status.load() != int8_t(voicedevice::unknown) || device != 0) return;
    if (!audioinit) {
        silencealsa();
        audioinit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!audioinit || SDL_GetNumAudioDevices(0) == 0) status = int8_t(voicedevice::none);
    quitaudio();
}

void closedevice()
{
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    quitaudio();
}

// Where a rendering sends its pieces: into the play buffer while its generation is current.
bool topiece(const int16_t *samples, size_t count, void *user)
{
    const uint32_t gen = *static_cast<const uint32_t *>(user);
    if (gen != generation.load()) return false;
    std::lock_guard<std::mutex> lock(shared.playmu);
    if (shared.playgen != gen) {
        shared.playbuf.clear();
        shared.playpos = 0;
        shared.playgen = gen;
    }
    shared.playbuf.insert(shared.playbuf.end(), samples, samples + count);
    return true;
}

void say(const std::string &text, uint32_t gen)
{
    if (!opendevice()) return;
    enginerender(text.c_str(), topiece, &gen);
}

void work()
{
    std::unique_lock<std::mutex> lock(shared.mu);
    for (;;) {
        const auto closeat = steady::now() + idleclose;
        const auto due = [] {
            return shared.pending || shared.warmrequest || shared.proberequest || shared.quit;
        };
        // With the device closed there is nothing to time: sleep until asked.
        if (device != 0)
            shared.wake.wait_until(lock, closeat, due);
        else
            shared.wake.wait(lock, due);
        if (shared.quit) break;
        if (shared.proberequest) {
            shared.proberequest = false;
            lock.unlock();
            probedevice();
            lock.lock();
        }
        if (shared.warmrequest) {
            shared.warmrequest = false;
            lock.unlock();
            enginethere();
            lock.lock();
        }
        if (shared.pending) {
            std::string text;
            text.swap(shared.pendingtext);
            shared.pending = false;
            const uint32_t gen = generation.load();
            lock.unlock();
            say(text, gen);
            lock.lock();
            continue;
        }
        // A quiet spell: the device goes once the last word has been heard out.
        if (device != 0 && steady::now() >= closeat && !playing()) {
            lock.unlock();
            closedevice();
            lock.lock();
        }
    }
    lock.unlock();
    closedevice();
    // SDL keeps per-thread data (its error text) for every thread that calls it and frees it
    // by itself only for threads it started.
    SDL_TLSCleanup();
}

// Starts the worker if it is not running; called with `shared.mu` held.
void startworker()
{
    if (shared.worker == nullptr) {
        shared.quit = false;
        shared.worker = new std::thread(work);
    }
}

// Sets one of the worker's requests while the device is not known yet, the worker started if
// need be.
void askworker(bool sharedstate::*request)
{
    if (status.load() != int8_t(voicedevice::unknown)) return;
    std::lock_guard<std::mutex> lock(shared.mu);
    startworker();
    shared.*request = true;
    shared.wake.notify_one();
}

}  // namespace

void voicewarm()
{
    askworker(&sharedstate::warmrequest);
}

void voiceprobe()
{
    askworker(&sharedstate::proberequest);
}

void voicesay(const char *utf8)
{
    voicecut();
    if (utf8 == nullptr || status.load() == int8_t(voicedevice::none)) return;
    {
        std::lock_guard<std::mutex> lock(shared.playmu);
        shared.saidat = steady::now();
        shared.timing = voicetiming{};
    }
    std::lock_guard<std::mutex> lock(shared.mu);
    startworker();
    shared.pendingtext = utf8;
    shared.pending = true;
    shared.wake.notify_one();
}

void voicecut()
{
    ++generation;
    std::lock_guard<std::mutex> lock(shared.mu);
    shared.pending = false;
    shared.pendingtext.clear();
}

voicedevice voicestatus()
{
    return voicedevice(status.load());
}

void voiceclose()
{
    std::thread *ending = nullptr;
    {
        std::lock_guard<std::mutex> lock(shared.mu);
        ending = shared.worker;
        shared.worker = nullptr;
        shared.quit = true;
        shared.pending = false;
        shared.warmrequest = false;
        shared.proberequest = false;
        shared.wake.notify_one();
    }
    ++generation;
    if (ending != nullptr) {
        ending->join();
        delete ending;
    }
    status = int8_t(voicedevice::unknown);
}

voicetiming sdlvoicetiming()
{
    std::lock_guard<std::mutex> lock(shared.playmu);
    return shared.timing;
}
