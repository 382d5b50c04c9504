// How soon a spoken word is heard: the SDL backend's voice alone, on SDL's disk audio driver
// (written to /dev/null unless SDL_AUDIODRIVER or SDL_DISKAUDIOFILE say otherwise), which
// takes samples at the pace of a real sound card. Prints one line per case: how long
// voicesay kept the caller, and the milliseconds to the first samples handed to the device and
// to the first audible one.
//
//   zendrill_voicelatency [--quick]     (--quick leaves out the words after a quiet spell)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/sdl/sdlaudio.h"
#include "platform/voice.h"

namespace {

using steady = std::chrono::steady_clock;

struct result {
    double callms, samplesms, soundms;
};

// Says `text` and waits (at most 2 s) until it is heard.
result sayandwait(const char *text)
{
    const auto t0 = steady::now();
    voicesay(text);
    const double call = std::chrono::duration<double, std::milli>(steady::now() - t0).count();
    voicetiming t;
    while (std::chrono::duration<double>(steady::now() - t0).count() < 2.0) {
        t = sdlvoicetiming();
        if (t.firstsound >= 0 || voicestatus() == voicedevice::none) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return {call, t.firstsamples, t.firstsound};
}

void print(const char *what, const result &r)
{
    std::printf("%-44s voicesay %6.3f ms   first samples %7.1f ms   first sound %7.1f ms\n", what,
                r.callms, r.samplesms, r.soundms);
}

void pause(double secs)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(secs));
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: zendrill_voicelatency [--quick]\n");
        return 0;
    }
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);

    print("first word, nothing loaded", sayandwait("das M\xc3\xa4"
                                                   "dchen"));
    if (voicestatus() != voicedevice::open) {
        std::fprintf(stderr, "zendrill_voicelatency: no audio device or no synthesiser\n");
        voiceclose();
        return 1;
    }
    voiceclose();

    // As in a drill: the voice is warmed when the drill starts, the first answer comes later.
    voicewarm();
    pause(1.0);
    print("first word of a drill (warmed at its start)", sayandwait("der Hund"));

    const char *words[] = {"den Hunden",
                           "die Stra\xc3\x9f"
                           "e",
                           "dem Jungen",
                           "die B\xc3\xa4"
                           "ume",
                           "der Katze"};
    std::vector<double> sound;
    double worstcall = 0;
    for (int i = 0; i < 20; ++i) {
        pause(2.5);  // the feedback's pause, then the next answer
        const result r = sayandwait(words[i % 5]);
        sound.push_back(r.soundms);
        if (r.callms > worstcall) worstcall = r.callms;
    }
    double worst = 0, sum = 0;
    for (double s : sound) {
        sum += s;
        if (s > worst) worst = s;
    }
    std::printf("%-44s voicesay %6.3f ms   first sound mean %5.1f ms, worst %5.1f ms\n",
                "20 answers 2.5 s apart (worst call, sound)", worstcall, sum / 20, worst);

    // A word still sounding is cut by the next one, which starts as quickly.
    voicesay("Die Rechtschreibung der deutschen Sprache ist nicht immer einfach");
    pause(0.3);
    print("word said over a long one still sounding", sayandwait("der Hund"));

    if (!quick) {
        // After a quiet spell the device has been closed and opens again with the word.
        for (int i = 0; i < 3; ++i) {
            pause(6.5);
            print("word after 6.5 s of silence (device reopened)", sayandwait("das Auto"));
        }
    }
    voiceclose();
    return 0;
}
