// Spoken German: when to speak, what to say, and the switch (see speech.h).
#include "speech/speech.h"

#include "charset/charset.h"
#include "platform/platform.h"
#include "platform/voice.h"
#include "storage/settings/settings.h"

namespace {

// The status display has not yet shown the latest switch.
bool markdue = false;
// Whether speech was on when the mark was last due: a voice that is found or lost later (a
// browser's voices arrive after the start) shows in the mark too.
bool markon = false;

}  // namespace

void speechinit()
{
    keyswitch(speechkey, speechtoggle);
    // Whether there is a sound device at all is asked now, away from the caller: a machine
    // without one shows the mark crossed from the start, not from the first drill. The
    // synthesiser itself is loaded when a drill begins.
    if (speechon()) voiceprobe();
    markon = speechon();
}

bool speechon()
{
    return prefs.speech != 0 && voicestatus() != voicedevice::none;
}

void speechtoggle()
{
    const bool on = !speechon();
    prefs.speech = on ? 1 : 0;
    saveprefs();  // a failed save keeps the switch for this run
    if (!on) voicecut();
    markdue = true;
}

bool speechmarkdue()
{
    const bool on = speechon();
    const bool due = markdue || on != markon;
    markdue = false;
    markon = on;
    return due;
}

void speechready()
{
    if (speechon()) voicewarm();
}

void speak(const char *cp437)
{
    if (!speechon()) return;
    char utf8[256];
    if (cp437toutf8(cp437, utf8, sizeof utf8) == 0) return;
    voicesay(utf8);
}

void speechcut()
{
    voicecut();
}
