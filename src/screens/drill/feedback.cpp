// Right/wrong feedback after each answer: the verdict, the question line completed with the
// right answer, a two-second pause, then the answer area wiped for the next question.
#include "screens/drill/feedback.h"

#include <cstring>
#include <string>

#include "model/drill/forms.h"
#include "model/drill/rules.h"
#include "model/patterns/patterns.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/drill/verdict.h"
#include "speech/speech.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"

namespace {

// Each do... function pairs one show... function with pauseandwipe, so the show... functions only
// draw and the timing stays apart from them. They build on a question already on screen,
// completing row 168 around the word that was asked. Positions count 8 pixels to a character, so
// text after a word of varying length is placed from that word's length. Names, endings and
// translations may be null and are then drawn as empty text.
constexpr int16_t lightcyan = 11;
constexpr int16_t lightgrey = 7;
constexpr int16_t white = 15;
constexpr int16_t yellow = 14;

// strlen needs a real pointer, so text that may be null goes through text() first.
int16_t len(const char *s)
{
    return static_cast<int16_t>(std::strlen(s));
}

const char *text(const char *s)
{
    return s ? s : "";
}

void correct()
{
    bigstr("Correct!", 298, 300, lightcyan);
}

void incorrect(const char *article)
{
    bigstr("Incorrect. The answer is ", 180, 300, lightgrey);
    // The sentence before it has 25 characters, 200 pixels from 180, so the article starts at 380.
    bigstr(article, 380, 300, white);
}

// The answer stays on screen for two seconds, then the answer area is cleared; a spoken
// answer still sounding then is cut, so it never runs into the next question.
void pauseandwipe()
{
    sys::sleep(2);
    speechcut();
    wipe(leterase1, 0);
}

}  // namespace

void showarticle(bool right, int16_t answer)
{
    right ? correct() : incorrect(nominative(answer));
    // computeart2 draws the noun at 300; a three-letter article from 268 ends at 292 and leaves
    // one blank between them.
    bigstr(nominative(answer), 268, 168, yellow);
}

void showaccusative(bool right, int16_t answer, const char *name, const char *sp)
{
    right ? correct() : incorrect(accusative(answer));
    bigstr(accusative(answer), 268, 168, yellow);
    bigstr(text(name), 300, 168, yellow);
    // The ending joins the noun without a gap: after a five-letter name it starts at 300 + 8 * 5 =
    // 340.
    bigstr(text(sp), static_cast<int16_t>(300 + 8 * len(text(name))), 168, yellow);
}

void showdative(bool right, int16_t answer, const char *name, const char *sp)
{
    right ? correct() : incorrect(dativearticle(answer));
    bigstr(dativearticle(answer), 268, 168, yellow);
    bigstr(text(name), 300, 168, yellow);
    bigstr(text(sp), static_cast<int16_t>(300 + 8 * len(text(name))), 168, yellow);
}

void showtranslation(bool right, const char *answer, const char *name, int16_t dative)
{
    bool addn = dative == 1 && takesn(text(answer));
    if (right) {
        correct();
    } else {
        bigstr("Incorrect!", 182, 300, lightgrey);
        bigstr("The answer is ", 182, 320, lightgrey);
        bigstr(text(answer), 294, 320, white);
        if (addn) bigstr("n", static_cast<int16_t>(294 + 8 * len(text(answer))), 320, white);
    }
    int16_t n = len(text(name));
    // The question word starts at 260, so after five letters the equals sign is drawn from 304 and
    // the answer from 328.
    bigstr(" = ", static_cast<int16_t>(264 + 8 * n), 168, yellow);
    bigstr(text(answer), static_cast<int16_t>(288 + 8 * n), 168, yellow);
    if (addn) bigstr("n", static_cast<int16_t>(288 + 8 * (n + len(text(answer)))), 168, yellow);
}

// Neither pauses nor wipes, so it has to run before the pause of the same verdict, not after a
// do... function has returned.
void showpattern(const char *noun, uint8_t art)
{
    const std::string line = patternline(noun, art, patternlinechars);
    if (!line.empty()) bigstr(line.c_str(), patternlinex, patternliney, lightcyan);
}

void docorrect(int16_t answer)
{
    showarticle(true, answer);
    pauseandwipe();
}

void doincorrect(int16_t answer)
{
    showarticle(false, answer);
    pauseandwipe();
}

void docorrect3(int16_t answer, const char *name, const char *sp)
{
    showaccusative(true, answer, name, sp);
    pauseandwipe();
}

void doincorrect3(int16_t answer, const char *name, const char *sp)
{
    showaccusative(false, answer, name, sp);
    pauseandwipe();
}

void docorrect4(int16_t answer, const char *name, const char *sp)
{
    showdative(true, answer, name, sp);
    pauseandwipe();
}

void doincorrect4(int16_t answer, const char *name, const char *sp)
{
    showdative(false, answer, name, sp);
    pauseandwipe();
}

void docorrect2(const char *answer, const char *name, int16_t dative)
{
    showtranslation(true, answer, name, dative);
    pauseandwipe();
}

void doincorrect2(const char *answer, const char *name, int16_t dative)
{
    showtranslation(false, answer, name, dative);
    pauseandwipe();
}
