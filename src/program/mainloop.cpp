// Start-up, the main loop that turns control-panel clicks and function keys into actions,
// and shutdown.
#include "program/mainloop.h"

#include <cstdio>
#include <new>

#include "model/state/state.h"
#include "platform/platform.h"
#include "program/quitprompt.h"
#include "screens/drill/drills.h"
#include "screens/graphs/browser.h"
#include "screens/help/help.h"
#include "screens/menus/menus.h"
#include "screens/sessions/sessions.h"
#include "speech/speech.h"
#include "storage/nouns/nounfile.h"
#include "storage/sessions/sessionfile.h"
#include "storage/sessions/sessionlock.h"
#include "storage/settings/settings.h"
#include "ui/codes.h"
#include "ui/draw/windows.h"
#include "ui/input/buttons.h"
#include "ui/input/lineedit.h"
#include "ui/panel/panel.h"

// What happens to buttonstat after an action.
constexpr int16_t bobclear = 0;    // clear it
constexpr int16_t bobkeep = 1;     // a code handed back by a drill fires on the next pass
constexpr int16_t bobstopped = 2;  // stopped with START/STOP: ignore the panel until release

// Choices of the system menu.
enum class filecmd : int16_t { none = 0, load = 1, save = 2, fresh = 3, remove = 4, quit = 5 };

namespace {
bool needssession(int16_t code)
{
    return code == ctrltopic || code == ctrllesson || code == ctrllevel || code == ctrlgraphs ||
           code == ctrlstart;
}

// Runs a settings menu with the flag that tells the line editor a menu is open.
void inmenu(void (*menu)())
{
    ifctrl = 1;
    menu();
    ifctrl = 0;
}

void dosystem(int16_t *exitprog)
{
    ifctrl = 1;
    const auto filemenu = filecmd(doctrl1());
    ifctrl = 0;
    switch (filemenu) {
        case filecmd::load:
            if (persondata.loaded != 0) {
                maindata.area = helploadopen;
                help();
            } else {
                loaddata();
            }
            break;
        case filecmd::save:
            if (persondata.loaded == 0) {
                maindata.area = helpsavenone;
                help();
            } else if (savedata()) {
                persondata.loaded = 0;  // saving closes the session; a failed save keeps it open
            }
            break;
        case filecmd::fresh:
            if (persondata.loaded != 0) {
                maindata.area = helpnewopen;
                help();
            } else {
                newdata();
            }
            break;
        case filecmd::remove:
            deletedata();
            break;
        case filecmd::quit:
            *exitprog = 1;
            break;
        default:
            break;
    }
}

void showstop()
{
    mousehide();
    clicko(10, 0, 2);
    mouseshow();
}

// A drill or the graph browser hands back the code that ended it; START/STOP only stops.
void handback(int16_t code, int16_t *buttonstat, int16_t *bob)
{
    *buttonstat = code;
    *bob = bobkeep;
    if (*buttonstat == ctrlstart) {
        *buttonstat = 0;
        *bob = bobstopped;
    }
}

void doaction(int16_t *buttonstat, int16_t *exitprog, int16_t *bob)
{
    const int16_t code = *buttonstat;
    if (needssession(code) && persondata.loaded == 0) {
        help();  // the page of context 1: no session loaded
        return;
    }
    switch (code) {
        case ctrlsystem:
            dosystem(exitprog);
            break;
        case ctrltopic:
            inmenu(doctrl2);
            break;
        case ctrllesson:
            inmenu(doctrl3);
            break;
        case ctrllevel:
            inmenu(doctrl4);
            break;
        case ctrlgraphs:
            maindata.area = helpgraphs;
            showstop();
            handback(dographing(), buttonstat, bob);
            break;
        case ctrlhelp:
            help();
            break;
        case ctrlstart:
            showstop();
            maindata.area = helpdrill(maindata.activity, maindata.diff);
            handback(rundrill(), buttonstat, bob);
            break;
        default:
            break;  // the banner: the repaint only
    }
}

// Everything below the control panel, after an action.
void repaint()
{
    clearslate();
    clearbutton();
    clearname();
    showdata();
    setcolor(15);
    line(160, 65, 160, 479);
    line(0, 64, 639, 64);
}
}  // namespace

int16_t rundrill()
{
    switch (maindata.activity) {
        case 1:
        case 5:
            return doart();
        case 2:
            return onetoother(1);
        case 3:
            return onetoother(2);
        case 4:
            return onetoother(4);
        case 6:
            return doacc();
        case 7:
            return dodat();
        case 8:
            return onetoother(5);
        default:
            return 0;
    }
}

int16_t mainloop()
{
    drawstart();
    inmouse();
    makemouse(4);
    speechinit();
    int16_t buttonstat = 0;
    showdata();

    int16_t exitprog = 0;
    int16_t bob = bobclear;
    int16_t mouset = 0;
    int16_t held = 0;  // the icon pressed with the mouse
    for (;;) {
        while (exitprog == 0) {
            // QUIT from the system menu ends the loop without looking at the keyboard again.
            // The icon of a code a drill or the browser handed back is carried out before the
            // keyboard is looked at again.
            auto act = [&] {
                mousehide();
                clicko(int16_t(buttonstat - 1000), 0, 1);
                mouseshow();
                bob = bobclear;
                doaction(&buttonstat, &exitprog, &bob);
                mousehide();
                repaint();
                if (bob == bobclear) buttonstat = 0;
                mouseshow();
            };
            auto go = [&] {
                while (exitprog == 0 && bob == bobkeep && iscontrol(buttonstat)) act();
                return exitprog == 0;
            };
            auto mark = [&] {
                maindata.area = persondata.loaded != 0 ? helpsession : helpnosession;
                if (prefsunkept()) {
                    showprefsunkept();
                    mousehide();
                    repaint();
                    mouseshow();
                }
            };
            pollmouse(go, mark, [&](const mouseread &m) {
                // Only all buttons up is a release.
                const bool up = m.button == 0;
                mouset = domouse(mouset, m.x, m.y);

                if (bob != bobstopped && (held != 0 || !iscontrol(buttonstat))) {
                    const int16_t code = panelicon(m, &held, 1);
                    if (code != 0) buttonstat = code;
                }
                if (up && bob == bobstopped) {
                    bob = bobclear;
                    buttonstat = 0;
                }
                if (up && iscontrol(buttonstat)) act();
            });
            if (exitprog == 0 && kbhit()) {
                int16_t kbdone = 0;
                char strout[8] = {};
                parsekb(strout, &kbdone, &exitprog, 1);
            }
            if (exitprog > 900) {
                mousehide();
                // An icon still held with the mouse gives way to the key's icon.
                if (held != 0 && held != exitprog) clicko(int16_t(held - 1000), 0, 1);
                held = 0;
                buttonstat = exitprog;
                clicko(int16_t(buttonstat - 1000), 1, 1);
                mouseshow();
                exitprog = 0;
            }
        }

        closeaccepted();
        if (persondata.loaded == 0) return 0;
        maindata.area = helpquit;
        if (offersave()) return 0;
        // Saving failed: the session stays open and the student can try again.
        exitprog = 0;
        mousehide();
        repaint();
        mouseshow();
    }
}

int zendrill()
{
    int16_t gdriver = 9;
    int16_t gmode = 2;
    maindata.activity = 1;
    maindata.start = 1;
    maindata.end = 1;
    maindata.diff = 1;

    if (cheesewhiz == nullptr) cheesewhiz = new (std::nothrow) char[81];
    if (cheesewhiz == nullptr) {
        std::printf("Not enough memory to start\n");
        return 1;
    }

    const int16_t count = readdata();
    if (count == -1) {
        std::printf("Unable to read datafile NOUN.GE");
        std::fflush(stdout);
        return 0;
    }
    if (count == -2) return 2;  // the reader has said what is wrong with the file

    initgraph(&gdriver, &gmode, "");
    const int16_t gerr = graphresult();
    if (gerr != 0) {
        std::printf("BGI error %d %s\n", gerr, grapherrormsg(gerr));
        return gerr;
    }

    persondata.fname[0] = 0;
    persondata.lname[0] = 0;
    persondata.clas[0] = 0;
    persondata.passw[0] = 0;
    persondata.loaded = 0;
    maindata.area = helpnosession;
    loadprefs();
    clearleftovers();

    const int status = mainloop();
    unlocksession();
    closegraph();
    return status;
}
