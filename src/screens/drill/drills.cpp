// The drill loops run by START: every word of the lesson range asked once in a scrambled
// order (or the words to review), each answer judged, shown for two seconds, counted on the
// progress meter and written into the learning history; a drill that ends with words missed
// offers to ask exactly those again, round after round. One loop serves the four drills;
// they differ in how a question is built, judged and answered, and in the order of their two
// end steps.
#include "screens/drill/drills.h"

#include <cstring>

#include "model/drill/forms.h"
#include "model/drill/order.h"
#include "model/drill/rules.h"
#include "model/review/review.h"
#include "model/schedule/schedule.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/drill/feedback.h"
#include "screens/drill/meter.h"
#include "screens/drill/questions.h"
#include "screens/help/help.h"
#include "screens/review/window.h"
#include "speech/speech.h"
#include "storage/settings/settings.h"
#include "ui/draw/windows.h"
#include "ui/input/buttons.h"
#include "ui/input/lineedit.h"
#include "ui/panel/panel.h"

namespace {

enum class drillkind { article, accusative, dative, noun };

// The locals of one drill run.
struct drillstate {
    drillkind kind = drillkind::article;
    int16_t whichtype = 6;  // question kind of the head and the noun builders
    int16_t lenostr = 8;    // answer length limit: 8 for articles, 22 for nouns
    int16_t start = 0, end = 0, todo = 0, loop = 0, skip = 0;
    int16_t counter2 = 0;
    int16_t right = 0, total = 0;
    int16_t wasright = 0;
    // Sized beyond the line editor's limit + 2; the expected answer holds a whole stored
    // text (up to 80 characters) plus the dative "n" or a True/False letter.
    char strout[32] = {};
    char tempout[96] = {};
    int16_t showntempanswer = 0;  // the True / False position shown (article drills)
    int16_t tempans = 0, tempans2 = 0, tempans3 = 0;  // the words of a noun question
    int16_t r = 0, temp = 0, temp2 = 0;  // dative: right article index and the two wrong
    int16_t tempanswer = 0;              // dative: position of the right article
    int16_t kbdone = 0, exitprog = 0, buttonstat = 0, buttonpos = 0, mouset = 0;
    int16_t fullloop = 0;
    // The words of the round in the order they are asked; loop is words[counter2].
    int16_t words[600] = {};
    // The words answered wrong in this round, in the order they were asked.
    int16_t missed[600] = {};
    int16_t nmissed = 0;
};

const nounelement &asked(const drillstate &d)
{
    return datatree[d.loop];
}

const char *text(const char *s)
{
    return s ? s : "";
}

// The three article texts offered by the plain and accusative drills, in fixed order.
const char *firstart(const drillstate &d)
{
    return d.kind == drillkind::accusative ? wordat(3) : wordat(0);
}

// Builds and draws the question for the current word and fills tempout.
void buildquestion(drillstate &d)
{
    switch (d.kind) {
        case drillkind::article:
        case drillkind::accusative:
            d.showntempanswer =
                computeart(d.tempout, d.loop, firstart(d), wordat(1), wordat(2), asked(d).art);
            break;
        case drillkind::dative:
            d.r = asked(d).art == 2 ? 0 : 4;
            makeothernum(d.r, &d.temp, &d.temp2);
            d.tempanswer = randomorder(d.r, d.temp, d.temp2, d.tempout, d.loop);
            break;
        case drillkind::noun:
            computenoun(d.start, d.end, d.loop, d.tempout, d.whichtype, &d.tempans, &d.tempans2,
                        &d.tempans3);
            break;
    }
}

// Draws the current question again after a help window. The article and noun questions come
// back as they were; the dative question comes back in a newly drawn order.
void drawquestionagain(drillstate &d)
{
    d.tempout[0] = '\0';
    switch (d.kind) {
        case drillkind::article:
        case drillkind::accusative:
            computeart2(d.tempout, d.loop, firstart(d), wordat(1), wordat(2), asked(d).art,
                        d.showntempanswer);
            break;
        case drillkind::dative:
            d.tempanswer = randomorder(d.r, d.temp, d.temp2, d.tempout, d.loop);
            break;
        case drillkind::noun:
            computenoun2(d.loop, d.tempout, d.whichtype, d.tempans, d.tempans2, d.tempans3);
            break;
    }
}

// The position a Multiple choice answer names: A 1, B 2, C 3.
int16_t letterposition(const char *strout)
{
    return static_cast<int16_t>(static_cast<uint8_t>(strout[0]) - 64);
}

bool judge(const drillstate &d)
{
    bool letters = maindata.diff == 1;
    switch (d.kind) {
        case drillkind::article:
        case drillkind::accusative:
            if (letters) return letterposition(d.strout) == asked(d).art;
            break;
        case drillkind::dative:
            if (letters) return letterposition(d.strout) == d.tempanswer;
            break;
        case drillkind::noun:
            break;
    }
    return sameanswer(d.strout, d.tempout);
}

void feedback(const drillstate &d, bool ok)
{
    const nounelement &n = asked(d);
    // A wrong article is followed by the pattern that predicts it (never spoken).
    if (!ok && d.kind != drillkind::noun) showpattern(n.noun, n.art);
    switch (d.kind) {
        case drillkind::article:
            ok ? docorrect(n.art) : doincorrect(n.art);
            break;
        case drillkind::accusative:
            ok ? docorrect3(n.art, n.noun, n.special) : doincorrect3(n.art, n.noun, n.special);
            break;
        case drillkind::dative: {
            const char *sp = dativeending(n.art, n.special);
            ok ? docorrect4(n.art % 2, n.noun, sp) : doincorrect4(n.art % 2, n.noun, sp);
            break;
        }
        case drillkind::noun: {
            const char *name = d.whichtype == 1 ? n.noun : n.english;
            const char *answer = d.whichtype == 1   ? n.english
                                 : d.whichtype == 2 ? n.noun
                                                    : n.plural;
            int16_t dative = d.whichtype == 5 ? 1 : 0;
            ok ? docorrect2(text(answer), text(name), dative)
               : doincorrect2(text(answer), text(name), dative);
            break;
        }
    }
}

// The right answer said aloud, in the German words the feedback shows.
void sayanswer(const drillstate &d)
{
    char form[200];
    answerform(d.whichtype, asked(d), form, sizeof form);
    speak(form);
}

// The learning history byte of the current word that this drill writes.
int16_t historybyte(const drillstate &d)
{
    if (d.kind != drillkind::noun) return static_cast<int16_t>(3 * d.loop - 2);
    if (d.whichtype == 1 || d.whichtype == 2) return static_cast<int16_t>(3 * d.loop - 1);
    return static_cast<int16_t>(3 * d.loop);
}

// A help window covered the drill screen: frame, figures, head and question come back.
void redrawscreen(drillstate &d)
{
    mousehide();
    displaygraph();
    d.total = static_cast<int16_t>(d.total - 1);
    updategr(&d.right, &d.total, d.todo, 0);
    displaytext(d.whichtype);
    drawquestionagain(d);
    maindata.screenfix = 0;
    mouseshow();
}

// An answer is complete: judge it, show it, record it and move on to the next word.
void answered(drillstate &d)
{
    mousehide();
    bool ok = judge(d);
    sayanswer(d);
    feedback(d, ok);
    d.wasright = ok ? 1 : 0;
    if (!ok) d.missed[d.nmissed++] = d.loop;
    updateword(historybyte(d), static_cast<uint8_t>(d.wasright << 7));
    reviewanswer(historybyte(d), d.wasright == 1);
    updategr(&d.right, &d.total, d.todo, d.wasright);
    wipe(leterase1, 0);
    d.counter2 = static_cast<int16_t>(d.counter2 + 1);
    if (d.counter2 == d.todo) {
        d.exitprog = 1;
        d.fullloop = 1;
    }
    if (d.fullloop != 1) d.loop = d.words[d.counter2];
    d.strout[0] = '\0';
    d.tempout[0] = '\0';
    d.kbdone = 0;
    d.buttonstat = 0;
    d.buttonpos = 0;
    if (d.fullloop != 1) buildquestion(d);
    mouseshow();
}

// The whole question area goes black for a moment after the last answer.
void endpause()
{
    mousehide();
    wipe(leterase2, 0);
    mouseshow();
    sys::sleep(2);
}

void startpicture()
{
    mousehide();
    clicko(10, 0, 1);
    mouseshow();
}

// The history area this drill writes, for choosing the words to review.
int16_t areaof(const drillstate &d)
{
    if (d.kind != drillkind::noun) return areaarticle;
    return d.whichtype == 1 || d.whichtype == 2 ? areanoun : areaplural;
}

// Sets up a round of d.todo words from d.words: fresh counters, the drill screen, the first
// question.
void startround(drillstate &d)
{
    d.counter2 = d.right = d.total = d.wasright = 0;
    d.kbdone = d.exitprog = d.buttonstat = d.buttonpos = 0;
    d.fullloop = 0;
    d.nmissed = 0;
    d.mouset = 0;  // the offer's window set the arrow: the next poll picks the shape again
    d.loop = d.words[0];
    mousehide();
    displaygraph();
    displaytext(d.whichtype);
    buildquestion(d);
    d.strout[0] = '\0';
    d.kbdone = 0;
    mouseshow();
}

// Asks one round until its last word is answered or the drill is stopped.
void askround(drillstate &d)
{
    while (d.exitprog == 0) {
        // A finished answer or a stop ends the poll before the keyboard is looked at again.
        pollmouse([&] { return d.exitprog == 0 && d.kbdone == 0; },
                  [&](const mouseread &m) {
                      d.mouset = domouse(d.mouset, m.x, m.y);
                      if (clickbutton(m, &d.buttonpos, &d.buttonstat, &d.exitprog)) help();
                      if (maindata.screenfix == 1) redrawscreen(d);
                      parseinput(&d.buttonstat, d.strout, &d.kbdone, d.buttonpos, d.lenostr);
                  });
        parsekb(d.strout, &d.kbdone, &d.exitprog, d.lenostr);
        if (d.kbdone == 1) answered(d);
        if (d.kind != drillkind::noun && d.counter2 == d.todo) endpause();
    }
}

int16_t rundrill(drillkind kind, int16_t whichtype)
{
    drillstate d;
    d.kind = kind;
    d.whichtype = whichtype;
    d.lenostr = kind == drillkind::noun ? 22 : 8;
    randomize();
    makeloop(&d.start, &d.end, &d.todo, &d.loop, &d.skip);
    if (d.todo <= 0) {
        // Nothing to ask in this lesson range: give the START picture back and return.
        startpicture();
        return 0;
    }
    d.todo = choosewords(d.words, d.start, d.end, d.loop, d.skip, areaof(d), prefs.review == 1);
    if (d.todo == 0) {
        // Review mode and every word of the range known: say so and ask nothing.
        const int16_t code = nothingtoreview(d.start, d.end, areaof(d));
        startpicture();
        return code;
    }

    // The synthesiser gets ready while the first question is drawn.
    speechready();

    // Rounds: the whole choice first, then the missed words for as long as the student
    // wants them again and misses any.
    for (;;) {
        startround(d);
        askround(d);
        if (d.fullloop != 1 || d.nmissed == 0) break;
        if (kind == drillkind::noun) {
            startpicture();
            endpause();
            // The offer belongs to the drill: STOP stands while it is up.
            mousehide();
            clicko(10, 0, 2);
            mouseshow();
        }
        const int16_t offer = offerrepeat(d.nmissed);
        if (offer == 1) {
            d.todo = repeatwords(d.words, d.missed, d.nmissed);
            continue;
        }
        startpicture();
        return offer;
    }

    startpicture();
    if (kind == drillkind::noun && d.fullloop == 1) endpause();

    if (d.exitprog > 900) {
        // The icon of a function key is drawn pressed for the main loop, which carries it
        // out; F10 only stops, so START stays drawn released.
        d.buttonstat = d.exitprog;
        if (d.exitprog != 1010) {
            mousehide();
            clicko(static_cast<int16_t>(d.exitprog - 1000), 1, 1);
            mouseshow();
        }
    }
    // Only a control-panel code goes back to the main loop; an answer button still held
    // when Esc ended the drill would otherwise block the panel there.
    return d.buttonstat > 1000 ? d.buttonstat : 0;
}

}  // namespace

int16_t doart()
{
    return rundrill(drillkind::article, 6);
}

int16_t doacc()
{
    return rundrill(drillkind::accusative, 7);
}

int16_t onetoother(int16_t whichtype)
{
    return rundrill(drillkind::noun, whichtype);
}

int16_t dodat()
{
    return rundrill(drillkind::dative, 8);
}
