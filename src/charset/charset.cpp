// Code page 437 and UTF-8, and the letters the keys type (see charset.h).
#include "charset/charset.h"

#include <cstdio>
#include <cstring>

namespace {

// The upper half of code page 437 as Unicode code points; 0 for the box drawing and block
// characters.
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

constexpr bool continuation(unsigned char c)
{
    // The top two bits must be 10, so 0x80 to 0xBF pass: 0xA4 & 0xC0 is 0x80, while 0xC3 gives
    // 0xC0.
    return (c & 0xC0) == 0x80;
}

}  // namespace

bool isgermanletter(uint8_t b)
{
    for (const uint8_t g : germanletters)
        if (g == b) return true;
    return false;
}

bool iscapital(uint8_t b)
{
    return (b >= 'A' && b <= 'Z') || b == capae || b == capoe || b == capue;
}

uint8_t smallletter(uint8_t b)
{
    if (b >= 'A' && b <= 'Z') return uint8_t(b - 'A' + 'a');
    // The German pairs lie at differing distances (142 to 132, 153 to 148, 154 to 129), so no
    // single offset serves them as it does A to Z.
    if (b == capae) return smallae;
    if (b == capoe) return smalloe;
    if (b == capue) return smallue;
    return b;
}

uint32_t cp437codepoint(uint8_t b)
{
    if (b < 32 || b == 127) return 0;
    if (b < 128) return b;
    // The table starts at byte 128: ä is 132, index 4, which holds 0xE4.
    return upper437[b - 128];
}

// The result is wider than a byte so that -1 stays apart from letters such as ß (225). A -1 from
// utf8decode matches nothing here and comes back as -1.
int16_t trainerbyte(int32_t cp)
{
    if (cp >= 32 && cp <= 126) return int16_t(cp);
    for (const uint8_t g : germanletters)
        if (int32_t(cp437codepoint(g)) == cp) return g;
    return -1;
}

int32_t utf8decode(const char *text, size_t size, size_t *at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    const size_t i = *at;
    // Reads past the end give 0, which is no continuation byte, so a cut-off sequence fails
    // without touching memory outside the text.
    auto byte = [&](size_t k) { return i + k < size ? p[i + k] : 0u; };
    const unsigned c = byte(0);
    size_t length = 0;
    // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
    unsigned lo = 0x80, hi = 0xBF;
    // The length follows from the lead byte. Stray continuation bytes, 0xC0, 0xC1 and 0xF5 upwards
    // match no branch and leave length 0, which marks them malformed.
    if (c < 0x80) {
        length = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    }
    bool ok = length > 0 && i + length <= size;
    if (ok && length > 1) ok = byte(1) >= lo && byte(1) <= hi;
    for (size_t k = 2; ok && k < length; ++k) ok = continuation(byte(k));
    // Moving one byte, not the expected length, keeps good characters after a broken lead: in E2
    // 41 only E2 is skipped and the A is decoded next.
    if (!ok) {
        *at = i + 1;
        return -1;
    }
    // The shifted mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For
    // C3 A4 that is 3, then 3 << 6 | 0x24 = 0xE4, ä.
    int32_t cp = length == 1 ? int32_t(c) : int32_t(c & (0x7F >> length));
    for (size_t k = 1; k < length; ++k) cp = cp << 6 | int32_t(byte(k) & 0x3F);
    *at = i + length;
    return cp;
}

int32_t utf8single(const char *text)
{
    const size_t size = std::strlen(text);
    size_t at = 0;
    const int32_t cp = size == 0 ? -1 : utf8decode(text, size, &at);
    // Text left over after the first sequence means more than one character, so at must have
    // reached the end.
    return at == size ? cp : -1;
}

size_t utf8encode(uint32_t cp, char out[4])
{
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    // The replacement has to come before the length is chosen; U+FFFD then takes the three-byte
    // branch.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

// `out` must not be the same string as `utf8`, since it is cleared first. After a failure it holds
// the characters converted so far; `bad` is written only then.
bool tocp437(const std::string &utf8, std::string *out, std::string *bad)
{
    out->clear();
    for (size_t i = 0; i < utf8.size();) {
        // utf8decode moves i on even when it fails, so the start is kept for naming the broken
        // byte.
        const size_t from = i;
        const int32_t cp = utf8decode(utf8.data(), utf8.size(), &i);
        const int16_t b = trainerbyte(cp);
        if (b >= 0) {
            out->push_back(char(b));
            continue;
        }
        // Name the character, or the byte where the UTF-8 is broken.
        char name[16];
        if (cp >= 0)
            std::snprintf(name, sizeof name, "U+%04X", unsigned(cp));
        else
            std::snprintf(name, sizeof name, "byte 0x%02X", unsigned(uint8_t(utf8[from])));
        *bad = name;
        return false;
    }
    return true;
}

std::string toutf8(const std::string &cp437)
{
    std::string out;
    for (const char ch : cp437) {
        // Plain char may be signed, which would make ä negative and spoil the range tests and the
        // hex output.
        const auto c = uint8_t(ch);
        if (c >= 32 && c < 127) {
            out.push_back(ch);
        } else if (isgermanletter(c)) {
            char buf[4];
            // buf has no terminator, so append needs the returned length.
            out.append(buf, utf8encode(cp437codepoint(c), buf));
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            out += esc;
        }
    }
    return out;
}

size_t cp437toutf8(const char *in, char *out, size_t size)
{
    if (size == 0) return 0;
    size_t n = 0;
    for (const char *p = in ? in : ""; *p != '\0'; ++p) {
        const uint32_t cp = cp437codepoint(uint8_t(*p));
        char buf[4];
        const size_t len = utf8encode(cp == 0 ? ' ' : cp, buf);
        // Using >= reserves the terminator's byte: with size 3, one two-byte ä fits, and a second
        // stops the loop whole.
        if (n + len >= size) break;
        for (size_t i = 0; i < len; ++i) out[n++] = buf[i];
    }
    out[n] = '\0';
    return n;
}

uint8_t lineletter(int key, bool linestart)
{
    switch (key) {
        case ctrla:
            return linestart ? capae : smallae;
        case ctrlo:
            return linestart ? capoe : smalloe;
        case ctrlu:
            return linestart ? capue : smallue;
        case ctrls:
            return sharps;
        default:
            break;
    }
    if (key >= 31 && key <= 127) return uint8_t(key);
    // The range test precedes the cast, or key 388 would wrap to 132 and type ä.
    if (key >= 0 && key <= 255 && isgermanletter(uint8_t(key))) return uint8_t(key);
    return 0;
}

int keysingle(uint8_t b, uint8_t out[2])
{
    out[0] = b;
    return 1;
}

int keyextended(uint8_t scan, uint8_t out[2])
{
    out[0] = 0;
    out[1] = scan;
    return 2;
}

int functionkey(int n, bool shift, bool ctrl, bool alt, uint8_t out[2])
{
    // Each block of ten ends just before the next begins, apart from the plain keys' 59 to 68:
    // Shift+F10 is 84 + 9 = 93, Ctrl+F1 is 94. n is not checked here, so a value above 9 would run
    // into another block.
    const int base = alt ? 104 : ctrl ? 94 : shift ? 84 : 59;
    return keyextended(uint8_t(base + n), out);
}
