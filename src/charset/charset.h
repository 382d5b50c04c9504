// The trainer's character set. Every text it keeps, draws, compares and stores is code page 437:
// printable ASCII and the seven German letters below. The world around it speaks UTF-8 (the
// window's and the browser's keys, the voice, word lists, the report, the web page), so here
// are the conversions both ways with the one UTF-8 decoder, and the keyboard's letters: what a
// key types into a line. Pure functions over bytes, below every other layer, so that every
// backend, the lettering, speech, the noun reader and the tools use the same ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The German letters' code page 437 bytes.
constexpr uint8_t smallae = 132;  // ä
constexpr uint8_t smalloe = 148;  // ö
constexpr uint8_t smallue = 129;  // ü
constexpr uint8_t capae = 142;    // Ä
constexpr uint8_t capoe = 153;    // Ö
constexpr uint8_t capue = 154;    // Ü
constexpr uint8_t sharps = 225;   // ß

// The seven German letters, small ones first, then the capitals and ß.
constexpr uint8_t germanletters[7] = {smallae, smalloe, smallue, capae, capoe, capue, sharps};

// True for ä ö ü Ä Ö Ü ß.
bool isgermanletter(uint8_t b);
// True for the capitals: A..Z, Ä, Ö, Ü.
bool iscapital(uint8_t b);
// The small letter of a capital (A..Z, Ä, Ö, Ü); any other byte as it is.
uint8_t smallletter(uint8_t b);

// ---- Characters ----
// The Unicode code point of a code page 437 byte; 0 for the control characters and for the box
// drawing and block characters, which stand for no letter.
uint32_t cp437codepoint(uint8_t b);
// The byte of code point `cp` among the characters the trainer has (printable ASCII and the
// seven German letters); -1 for any other.
int16_t trainerbyte(int32_t cp);

// ---- UTF-8 ----
// The one UTF-8 decoder: the code point of the sequence at text[*at] (of `size` bytes), with
// *at moved past it; -1, with *at moved one byte on, when the bytes there are not one
// well-formed sequence (a stray continuation byte, a lead byte without its continuation
// bytes, an overlong form, a surrogate or a value above U+10FFFF).
int32_t utf8decode(const char *text, size_t size, size_t *at);
// The one code point a text holds; -1 when it holds none, more than one, or no well-formed one.
int32_t utf8single(const char *text);
// `cp` as UTF-8 into `out`; returns how many bytes (1 to 4). A surrogate or a value above
// U+10FFFF becomes U+FFFD.
size_t utf8encode(uint32_t cp, char out[4]);

// ---- Texts ----
// UTF-8 to code page 437 for printable ASCII and ä ö ü Ä Ö Ü ß; false, with the offending
// character in `bad` ("U+20AC", or "byte 0xC3" where the UTF-8 is broken), for anything else.
bool tocp437(const std::string &utf8, std::string *out, std::string *bad);
// Code page 437 back to UTF-8 for what tocp437 takes; any other byte becomes \xNN, so that a
// byte no text should hold shows in a message instead of vanishing.
std::string toutf8(const std::string &cp437);
// Every character of a code page 437 text as UTF-8 into `out` (`size` bytes, cut at a whole
// character); control, box drawing and block characters become spaces. Returns the length.
size_t cp437toutf8(const char *in, char *out, size_t size);

// ---- The keyboard's letters ----
// The control keys that type the German letters on a keyboard without them.
constexpr uint8_t ctrla = 1;   // Ä / ä
constexpr uint8_t ctrlo = 15;  // Ö / ö
constexpr uint8_t ctrlu = 21;  // Ü / ü
constexpr uint8_t ctrls = 19;  // ß
// The byte key byte `key` types into a line of text, 0 when it types nothing. Printable
// characters and a German keyboard's own letters (their code page 437 bytes) are themselves
// wherever they come; Ctrl+A, Ctrl+O and Ctrl+U give the capital at the start of a line
// (`linestart`) and the small letter elsewhere, as a noun or a name wants them; Ctrl+S gives ß.
uint8_t lineletter(int key, bool linestart);

// ---- The bytes a key gives the console keyboard ----
// A key with a character code is that one byte; a key without one is 0 and its scan code, as
// the console keyboard gives them. Each writes `out` and returns how many bytes it holds.
int keysingle(uint8_t b, uint8_t out[2]);
int keyextended(uint8_t scan, uint8_t out[2]);
// Function key F1..F10 (`n` 0..9): the scan codes 59.., Shift+ 84.., Ctrl+ 94.., Alt+ 104..,
// Alt first, then Ctrl, then Shift, when more than one is held.
int functionkey(int n, bool shift, bool ctrl, bool alt, uint8_t out[2]);
