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
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdlaudio.h"
#include "platform/voice.h"
#include "speech/engine.h"

namespace {

using steady = std::chrono::steady_clock;

// How long the device stays open after the last word has been played.
constexpr auto idleclose = std::chrono::seconds(5);
// Samples per device buffer: about 23 ms at the synthesiser's 22050 Hz.
constexpr Uint16 devicesamples = 512;
// A sample further from zero than this is heard.
constexpr int audible = 300;

// ---- Shared with the worker (guarded by `mu`) ----
std::mutex mu;
std::condition_variable wake;
// The word waiting for the worker, and whether there is one.
std::string pendingtext;
bool pending = false;
// The worker is asked to get ready without a word, or to end.
bool warmrequest = false, quit = false;
// The worker thread, started at the first use; never destroyed, only joined.
std::thread *worker = nullptr;

// The generation of the latest say or cut; renderings of older ones stop.
std::atomic<uint32_t> generation{0};
std::atomic<int8_t> status{int8_t(voicedevice::unknown)};

// ---- Shared with SDL's audio thread (guarded by `playmu`) ----
std::mutex playmu;
// Samples of the word being played, where playing has got to, and its generation.
std::vector<int16_t> playbuf;
size_t playpos = 0;
uint32_t playgen = 0;
// When the latest word was said, and what has been measured of it.
steady::time_point saidat;
voicetiming timing;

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
        std::lock_guard<std::mutex> lock(playmu);
        if (playgen == generation.load()) {
            n = std::min(want, playbuf.size() - playpos);
            if (n > 0) {
                std::copy_n(playbuf.data() + playpos, n, out);
                if (timing.firstsamples < 0) timing.firstsamples = since(saidat);
                if (timing.firstsound < 0)
                    for (size_t i = 0; i < n; ++i)
                        if (std::abs(int(out[i])) > audible) {
                            timing.firstsound = since(saidat);
                            break;
                        }
                playpos += n;
            }
        }
    }
    std::fill(out + n, out + want, int16_t(0));
}

// True while samples of the current word are still to be played.
bool playing()
{
    std::lock_guard<std::mutex> lock(playmu);
    return playgen == generation.load() && playpos < playbuf.size();
}

// The synthesiser and the audio subsystem; false (and status none) when either is missing.
bool ready()
{
    if (!audioinit) {
        audioinit = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) status = int8_t(voicedevice::none);
    }
    if (status == int8_t(voicedevice::none)) return false;
    if (engineopen() == 0) {
        status = int8_t(voicedevice::none);
        return false;
    }
    return true;
}

bool opendevice()
{
    if (device != 0) return true;
    if (!ready()) return false;
    SDL_AudioSpec want{};
    want.freq = engineopen();
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = devicesamples;
    want.callback = fill;
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        status = int8_t(voicedevice::none);
        return false;
    }
    status = int8_t(voicedevice::open);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void closedevice()
{
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
}

// Where a rendering sends its pieces: into the play buffer while its generation is current.
bool topiece(const int16_t *samples, size_t count, void *user)
{
    const uint32_t gen = *static_cast<const uint32_t *>(user);
    if (gen != generation.load()) return false;
    std::lock_guard<std::mutex> lock(playmu);
    if (playgen != gen) {
        playbuf.clear();
        playpos = 0;
        playgen = gen;
    }
    playbuf.insert(playbuf.end(), samples, samples + count);
    return true;
}

void say(const std::string &text, uint32_t gen)
{
    if (!opendevice()) return;
    enginerender(text.c_str(), topiece, &gen);
}

void work()
{
    std::unique_lock<std::mutex> lock(mu);
    for (;;) {
        const auto closeat = steady::now() + idleclose;
        const auto due = [] { return pending || warmrequest || quit; };
        // With the device closed there is nothing to time: sleep until asked.
        if (device != 0) wake.wait_until(lock, closeat, due);
        else wake.wait(lock, due);
        if (quit) break;
        if (warmrequest) {
            warmrequest = false;
            lock.unlock();
            ready();
            lock.lock();
        }
        if (pending) {
            std::string text;
            text.swap(pendingtext);
            pending = false;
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
}

// Starts the worker if it is not running; called with `mu` held.
void startworker()
{
    if (worker == nullptr) {
        quit = false;
        worker = new std::thread(work);
    }
}

}  // namespace

void voicewarm()
{
    if (status.load() != int8_t(voicedevice::unknown)) return;
    std::lock_guard<std::mutex> lock(mu);
    startworker();
    warmrequest = true;
    wake.notify_one();
}

void voicesay(const char *utf8)
{
    voicecut();
    if (utf8 == nullptr || status.load() == int8_t(voicedevice::none)) return;
    {
        std::lock_guard<std::mutex> lock(playmu);
        saidat = steady::now();
        timing = voicetiming{};
    }
    std::lock_guard<std::mutex> lock(mu);
    startworker();
    pendingtext = utf8;
    pending = true;
    wake.notify_one();
}

void voicecut()
{
    ++generation;
    std::lock_guard<std::mutex> lock(mu);
    pending = false;
    pendingtext.clear();
}

voicedevice voicestatus() { return voicedevice(status.load()); }

void voiceclose()
{
    std::thread *ending = nullptr;
    {
        std::lock_guard<std::mutex> lock(mu);
        ending = worker;
        worker = nullptr;
        quit = true;
        pending = false;
        warmrequest = false;
        wake.notify_one();
    }
    ++generation;
    if (ending != nullptr) {
        ending->join();
        delete ending;
    }
    if (audioinit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioinit = false;
    status = int8_t(voicedevice::unknown);
}

voicetiming sdlvoicetiming()
{
    std::lock_guard<std::mutex> lock(playmu);
    return timing;
}
