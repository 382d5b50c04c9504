// Spoken German: when to speak, what to say, and the switch (see speech.h).
#include "speech/speech.h"

#include "platform/platform.h"
#include "platform/voice.h"
#include "storage/settings/settings.h"

namespace {

// The status display has not yet shown the latest switch.
bool markdue = false;

// The upper half of code page 437 as Unicode code points; 0 for the box drawing characters,
// which are no part of any word.
constexpr uint16_t upper437[128] = {
    0xC7,   0xFC,   0xE9,  0xE2,   0xE4,   0xE0,   0xE5,   0xE7,   0xEA,   0xEB,   0xE8,  0xEF,
    0xEE,   0xEC,   0xC4,  0xC5,   0xC9,   0xE6,   0xC6,   0xF4,   0xF6,   0xF2,   0xFB,  0xF9,
    0xFF,   0xD6,   0xDC,  0xA2,   0xA3,   0xA5,   0x20A7, 0x192,  0xE1,   0xED,   0xF3,  0xFA,
    0xF1,   0xD1,   0xAA,  0xBA,   0xBF,   0x2310, 0xAC,   0xBD,   0xBC,   0xA1,   0xAB,  0xBB,
    0,      0,      0,     0,      0,      0,      0,      0,      0,      0,      0,     0,
    0,      0,      0,     0,      0,      0,      0,      0,      0,      0,      0,     0,
    0,      0,      0,     0,      0,      0,      0,      0,      0,      0,      0,     0,
    0,      0,      0,     0,      0,      0,      0,      0,      0,      0,      0,     0,
    0x3B1,  0xDF,   0x393, 0x3C0,  0x3A3,  0x3C3,  0xB5,   0x3C4,  0x3A6,  0x398,  0x3A9, 0x3B4,
    0x221E, 0x3C6,  0x3B5, 0x2229, 0x2261, 0xB1,   0x2265, 0x2264, 0x2320, 0x2321, 0xF7,  0x2248,
    0xB0,   0x2219, 0xB7,  0x221A, 0x207F, 0xB2,   0x25A0, 0xA0,
};

// The code point of one code page 437 byte.
uint32_t codepoint(uint8_t b)
{
    if (b < 32 || b == 127) return ' ';
    if (b < 128) return b;
    const uint16_t cp = upper437[b - 128];
    return cp == 0 ? ' ' : cp;
}

// Bytes of `cp` in UTF-8 into `buf`; returns how many.
size_t encode(uint32_t cp, char buf[3])
{
    if (cp < 0x80) {
        buf[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        buf[0] = char(0xC0 | (cp >> 6));
        buf[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    buf[0] = char(0xE0 | (cp >> 12));
    buf[1] = char(0x80 | ((cp >> 6) & 0x3F));
    buf[2] = char(0x80 | (cp & 0x3F));
    return 3;
}

}  // namespace

size_t cp437toutf8(const char *in, char *out, size_t size)
{
    if (size == 0) return 0;
    size_t n = 0;
    for (const char *p = in ? in : ""; *p != '\0'; ++p) {
        char buf[3];
        const size_t len = encode(codepoint(uint8_t(*p)), buf);
        if (n + len >= size) break;
        for (size_t i = 0; i < len; ++i) out[n++] = buf[i];
    }
    out[n] = '\0';
    return n;
}

void speechinit()
{
    keyswitch(speechkey, speechtoggle);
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
    const bool due = markdue;
    markdue = false;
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
