// The texts, icons and word boxes of every help page, the save prompt and the main help topics,
// as the tables the drawing walks; the wording is the program's own, spaces and spelling included.
#include "screens/help/pages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/patterns/patterns.h"
#include "model/state/state.h"
#include "screens/help/help.h"
#include "ui/codes.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"

// Turns a help context number or a main help topic into a helppage, which is a bottom row plus
// spans over static tables, and draws such tables item by item. No item is copied into a page, so
// a helppage stays valid for the whole run and can be copied freely. Two things are settled only
// at run time: the list of article patterns is built on its first request, and the level gauge
// follows maindata.diff at each draw. Rows are fixed inside the tables, so tables joined on one
// page have to occupy separate row ranges and end above the page's bottom.
const char *const mainhelplabel = "Main Help";
// A const pointer at namespace scope is local to its source file by default. The extern
// declarations in the included header are what make these two labels visible to the rest of the
// program, so a definition without its matching declaration there would no longer link.
const char *const exithelplabel = "Exit Help";

namespace {

// Context 1: no session loaded, how to begin.
const helpitem nosession[] = {
    {itemkind::text, 80, 209, 4, "     To begin, you must LOAD a session from disk"},
    {itemkind::text, 96, 209, 4, "or START a new session.  Both of these options"},
    {itemkind::text, 112, 209, 4, "are found under the"},
    {itemkind::icon, 130, 372, 1, nullptr},
    {itemkind::text, 188, 209, 4, "icon.  Click the icon, then select LOAD if you"},
    {itemkind::text, 204, 209, 4, "have a saved session on the disk, or START A"},
    {itemkind::text, 220, 209, 4, "NEW SESSION if you do not.  Follow the on-screen"},
    {itemkind::text, 236, 209, 4, "directions."},
};

// Context 2: a session is loaded; the icons for lessons, level, topic, start and graphs.
const helpitem sessionicons[] = {
    {itemkind::text, 80, 209, 4, "     To select the LESSONS, difficulty LEVEL"},
    {itemkind::text, 96, 209, 4, "and TOPIC click these icons:"},
    {itemkind::icon, 114, 258, 2, nullptr},
    {itemkind::icon, 114, 372, 3, nullptr},
    {itemkind::icon, 114, 486, gaugeicon, nullptr},
    {itemkind::text, 172, 209, 4, "     To start working with the words, click"},
    {itemkind::icon, 190, 372, 10, nullptr},
    {itemkind::text, 248, 209, 4, "     To gauge your preformance, click"},
    {itemkind::icon, 266, 372, 8, nullptr},
};

// Context 3: a new session asked for while one is loaded.
const helpitem refusenew[] = {
    {itemkind::text, 80, 209, 4, "     There is already a session loaded from"},
    {itemkind::text, 96, 209, 4, "disk.  You must save this session before you can"},
    {itemkind::text, 112, 209, 4, "start a new one."},
};

// Context 4: loading asked for while a session is loaded.
const helpitem refuseload[] = {
    {itemkind::text, 80, 209, 4, "     There is already a session loaded from"},
    {itemkind::text, 96, 209, 4, "disk.  You must save this session before you can"},
    {itemkind::text, 112, 209, 4, "load a new one."},
};

// Context 5: saving asked for with no session loaded.
const helpitem refusesave[] = {
    {itemkind::text, 80, 209, 4, "     There is no session loaded, and nothing to"},
    {itemkind::text, 96, 209, 4, "save.  You must first LOAD A SESSION or START A"},
    {itemkind::text, 112, 209, 4, "NEW SESSION"},
};

// Drill pages, how to answer in fill in the blank.
const helpitem answerblank[] = {
    {itemkind::text, 80, 209, 4, "     To answer the question, use the mouse and"},
    {itemkind::text, 96, 209, 4, "the on-screen keyboard, or use the keyboard and"},
    {itemkind::text, 112, 209, 4, "type the answer."},
};

// Drill pages, how to answer in multiple choice.
const helpitem answerchoice[] = {
    {itemkind::text, 80, 209, 4, "     To answer the question, press A, B, C, or"},
    {itemkind::text, 96, 209, 4, "click the corresponding button."},
    {itemkind::box, 129, 340, 2, "A "},
    {itemkind::box, 129, 388, 2, "B "},
    {itemkind::box, 129, 436, 2, "C "},
};

// Drill pages, how to answer in true or false.
const helpitem answertruefalse[] = {
    {itemkind::text, 80, 209, 4, "To answer the question, press T for TRUE or F"},
    {itemkind::text, 96, 209, 4, "for FALSE, or click the corresponding button."},
    {itemkind::box, 129, 330, 5, "True"},
    {itemkind::box, 129, 410, 5, "False"},
};

// Drill pages, the activity part for activity 1 and 5.
const helpitem articledrill[] = {
    {itemkind::text, 180, 316, 1, "German Article Practice"},
    {itemkind::text, 200, 209, 4, "     German nouns have three genders: Masculine,"},
    {itemkind::text, 216, 209, 4, "Feminine, and neuter.  The purpose of this drill"},
    {itemkind::text, 232, 209, 4, "is to match the correct nominative case article"},
    {itemkind::text, 248, 209, 4, "to the shown German noun."},
};

// Drill pages, the activity part for activity 2.
const helpitem germanenglish[] = {
    {itemkind::text, 180, 272, 1, "German to English noun translation"},
    {itemkind::text, 200, 209, 4, "     The purpose of this drill is to learn the"},
    {itemkind::text, 216, 209, 4, "English equivilent of the shown German noun."},
    {itemkind::text, 232, 209, 4, "The noun is in the singlaur nomanative case."},
};

// Drill pages, the activity part for activity 3.
const helpitem englishgerman[] = {
    {itemkind::text, 180, 272, 1, "English to German noun translation"},
    {itemkind::text, 200, 209, 4, "     The purpose of this drill is to learn the"},
    {itemkind::text, 216, 209, 4, "German equivilent of the shown English noun."},
    {itemkind::text, 232, 209, 4, "The noun is in the singlaur nomanative case."},
};

// Drill pages, the activity part for activity 4.
const helpitem pluraldrill[] = {
    {itemkind::text, 180, 332, 1, "German noun plurals"},
    {itemkind::text, 200, 209, 4, "     The purpose of this drill is to learn the"},
    {itemkind::text, 216, 209, 4, "German plural form of the shown English noun."},
    {itemkind::text, 232, 209, 4, "The noun shown in English is in the singlaur"},
    {itemkind::text, 248, 209, 4, "nominative case, you must enter the plural"},
    {itemkind::text, 264, 209, 4, "nominative case."},
};

// Drill pages, the activity part for activity 6.
const helpitem accusativedrill[] = {
    {itemkind::text, 180, 300, 1, "Accusative article practice"},
    {itemkind::text, 200, 209, 4, "    German nouns have three genders: Masculine,"},
    {itemkind::text, 216, 209, 4, "Feminine, and neuter.  The purpose of this drill"},
    {itemkind::text, 232, 209, 4, "is to match the correct accusitive case article"},
    {itemkind::text, 248, 209, 4, "to the shown German noun."},
};

// Drill pages, the activity part for activity 7.
const helpitem dativedrill[] = {
    {itemkind::text, 180, 280, 1, "Singular dative article practice"},
    {itemkind::text, 200, 209, 4, "     German nouns have three genders: Masculine,"},
    {itemkind::text, 216, 209, 4, "Feminine, and neuter.  The purpose of this drill"},
    {itemkind::text, 232, 209, 4, "is to match the correct dative singular case"},
    {itemkind::text, 248, 209, 4, "article to the shown German noun."},
};

// Drill pages, the activity part for activity 8.
const helpitem pluraldative[] = {
    {itemkind::text, 180, 288, 1, "Plural dative noun practice"},
    {itemkind::text, 200, 209, 4, "     Plural dative German nouns have different"},
    {itemkind::text, 216, 209, 4, "endings than the other cases. The purpose of"},
    {itemkind::text, 232, 209, 4, "this drill is to learn the German plural dative"},
    {itemkind::text, 248, 209, 4, "spelling of the shown English noun."},
};

// Drill pages, below the activity: the switch of the spoken answers.
const helpitem drillspeech[] = {
    {itemkind::text, 284, 209, 4, "     Ctrl-P turns the spoken answers on or off."},
};

// Drill pages, the close: how to stop.
const helpitem drillclose[] = {
    {itemkind::text, 307, 213, 4, " To stop and return to the main program, click"},
    {itemkind::icon, 327, 372, 11, nullptr},
};

// The graph help page; rows 304 hold two texts, blue and red, that share the row.
const helpitem graphpage[] = {
    {itemkind::text, 80, 209, 4, "               To select a graph:                "},
    {itemkind::text, 112, 209, 4, "1. Select the LESSON.   3. Select what the graph"},
    {itemkind::text, 128, 209, 4, "2. Select WHICH graph.    will show.           "},
    {itemkind::text, 144, 209, 1, "Article: How well you   Latest: Show whether or "},
    {itemkind::text, 160, 209, 1, "  know the article        not you got the word  "},
    {itemkind::text, 176, 209, 1, "  associated with the     right on your last    "},
    {itemkind::text, 192, 209, 1, "  nouns.                  attempt.              "},
    {itemkind::text, 208, 209, 1, "Noun: How well you      Overall: Show how well  "},
    {itemkind::text, 224, 209, 1, "  know the translation    you know the word.    "},
    {itemkind::text, 240, 209, 1, "  of the nouns.         Improve: Show the       "},
    {itemkind::text, 256, 209, 1, "Plural: How well you      improvement in leaning"},
    {itemkind::text, 272, 209, 1, "  know the plural form    the word. The newest  "},
    {itemkind::text, 288, 209, 1, "  of the nouns.           score is on top.      "},
    {itemkind::text, 304, 209, 1, "Average: Composite of                           "},
    {itemkind::text, 304, 209, 4, "                        4. Select the Language. "},
    {itemkind::text, 320, 209, 1, "  the three graphs.                             "},
};

// Context 6, below the graph help page: how to stop.
const helpitem graphclose[] = {
    {itemkind::text, 340, 213, 4, " To stop and return to the main program, click"},
    {itemkind::icon, 358, 372, 11, nullptr},
};

// The window after a drill with words missed: drilling them again.
const helpitem repeatpage[] = {
    {itemkind::text, 80, 209, 4, "     You answered some of the words of this"},
    {itemkind::text, 96, 209, 4, "drill wrong.  To drill just those words again,"},
    {itemkind::text, 112, 209, 4, "press Y or Enter, or click YES.  They are asked"},
    {itemkind::text, 128, 209, 4, "in a new order, and the drill offers them again"},
    {itemkind::text, 144, 209, 4, "until you answer all of them right."},
    {itemkind::text, 160, 209, 4, "     To stop, press N or Esc, or click NO."},
    {itemkind::text, 176, 209, 4, "Your answers are kept for the graphs either way."},
};

// The window of a review with nothing to review.
const helpitem nothingpage[] = {
    {itemkind::text, 80, 209, 4, "     To review, the drills ask only the words"},
    {itemkind::text, 96, 209, 4, "due today: those you answered on earlier days"},
    {itemkind::text, 112, 209, 4, "and are likely to have forgotten by now.  Each"},
    {itemkind::text, 128, 209, 4, "answer sets the day its word is due again."},
    {itemkind::text, 144, 209, 4, "     The window says when the next words are"},
    {itemkind::text, 160, 209, 4, "due.  To drill new words, click the LESSON icon"},
    {itemkind::text, 176, 209, 4, "and set WORDS to ALL, or choose other lessons."},
};

// The save prompt when quitting with unsaved work.
const helpitem savetexts[] = {
    {itemkind::text, 80, 209, 4, "     You have NOT saved this session, if you"},
    {itemkind::text, 96, 209, 4, "exit without saving, this session will be lost."},
    {itemkind::text, 128, 209, 4, "Do you want to save your work?"},
    {itemkind::box, 168, 250, 9, "Save Work"},
    {itemkind::box, 168, 442, 9, "Dont Save"},
};

// Main help topic 1: loading a session.
const helpitem loadtopic[] = {
    {itemkind::text, 80, 209, 4, "     To load a session, select the"},
    {itemkind::icon, 80, 529, 1, nullptr},
    {itemkind::text, 96, 209, 4, "SYSTEM icon, and click LOAD A SESSION."},
    {itemkind::text, 112, 209, 4, "     The sessions that have been saved"},
    {itemkind::text, 128, 209, 4, "will be displayed.  Select a session"},
    {itemkind::text, 144, 209, 4, "by clicking on the name, or by using"},
    {itemkind::text, 160, 209, 4, "the buttons on the control panel."},
    {itemkind::icon, 180, 241, 12, nullptr},
    {itemkind::text, 184, 209, 4, "          Move the pointer one session up."},
    {itemkind::icon, 210, 241, 13, nullptr},
    {itemkind::text, 214, 209, 4, "          Move the pointer one session down."},
    {itemkind::icon, 240, 241, 14, nullptr},
    {itemkind::text, 244, 209, 4, "          Move the pointer to the top of the"},
    {itemkind::text, 260, 209, 4, "          list."},
    {itemkind::icon, 272, 241, 15, nullptr},
    {itemkind::text, 276, 209, 4, "          Move the pointer to the bottom of"},
    {itemkind::text, 292, 209, 4, "          the list."},
    {itemkind::icon, 304, 241, 16, nullptr},
    {itemkind::text, 308, 209, 4, "          Load the selected session."},
    {itemkind::icon, 334, 241, 18, nullptr},
    {itemkind::text, 338, 209, 4, "          Exit without loading a session."},
    {itemkind::text, 362, 209, 4, "     After you have loaded a session, you must"},
    {itemkind::text, 378, 209, 4, "type the password using the keyboard. If you"},
    {itemkind::text, 394, 209, 4, "enter the password wrong, the session will not"},
    {itemkind::text, 410, 209, 4, "load."},
};

// Main help topic 2: saving a session.
const helpitem savetopic[] = {
    {itemkind::text, 80, 209, 4, "     To save the current session, select the"},
    {itemkind::icon, 98, 372, 1, nullptr},
    {itemkind::text, 156, 209, 4, "icon, and click SAVE A SESSION.  The session"},
    {itemkind::text, 172, 209, 4, "is automatically saved under the same name and"},
    {itemkind::text, 188, 209, 4, "password."},
    {itemkind::text, 204, 209, 4, "     If you wish to continue after saving, you"},
    {itemkind::text, 220, 209, 4, "must reload the session."},
};

// Main help topic 3: starting a new session.
const helpitem newtopic[] = {
    {itemkind::text, 80, 209, 4, "     To start a new session, select the"},
    {itemkind::icon, 98, 372, 1, nullptr},
    {itemkind::text, 156, 209, 4, "icon, and click START A NEW SESSION."},
    {itemkind::text, 188, 209, 4, "1. Enter your first name using the keyboard. Do"},
    {itemkind::text, 204, 209, 4, "   not enter more than ten letters."},
    {itemkind::text, 220, 209, 4, "2. Enter your last name using the keyboard. Do"},
    {itemkind::text, 236, 209, 4, "   not enter more than fifteen letters."},
    {itemkind::text, 252, 209, 4, "3. Enter your class name using the keyboard. Do"},
    {itemkind::text, 268, 209, 4, "   not enter more than ten letters."},
    {itemkind::text, 284, 209, 4, "4. Enter your password using the keyboard. Your"},
    {itemkind::text, 300, 209, 4, "   password must not be more than ten letters,"},
    {itemkind::text, 316, 209, 4, "   and will not be shown on the screen."},
    {itemkind::text, 332, 209, 4, "5. Re-enter the same password to make sure it"},
    {itemkind::text, 348, 209, 4, "was entered correctly.  Once you have typed it"},
    {itemkind::text, 364, 209, 4, "the second time, there is no way to change"},
    {itemkind::text, 380, 209, 4, "your password again."},
};

// Main help topic 4: deleting a session.
const helpitem deletetopic[] = {
    {itemkind::text, 80, 209, 4, "     To delete a session, select the"},
    {itemkind::icon, 80, 529, 1, nullptr},
    {itemkind::text, 96, 209, 4, "SYSTEM icon, and click DELETE A SESSION."},
    {itemkind::text, 112, 209, 4, "     The sessions that have been saved"},
    {itemkind::text, 128, 209, 4, "will be displayed.  Select a session"},
    {itemkind::text, 144, 209, 4, "by clicking on the name, or by using"},
    {itemkind::text, 160, 209, 4, "the buttons on the control panel."},
    {itemkind::icon, 180, 241, 12, nullptr},
    {itemkind::text, 184, 209, 4, "          Move the pointer one session up."},
    {itemkind::icon, 210, 241, 13, nullptr},
    {itemkind::text, 214, 209, 4, "          Move the pointer one session down."},
    {itemkind::icon, 240, 241, 14, nullptr},
    {itemkind::text, 244, 209, 4, "          Move the pointer to the top of the"},
    {itemkind::text, 260, 209, 4, "          list."},
    {itemkind::icon, 272, 241, 15, nullptr},
    {itemkind::text, 276, 209, 4, "          Move the pointer to the bottom of"},
    {itemkind::text, 292, 209, 4, "          the list."},
    {itemkind::icon, 304, 241, 17, nullptr},
    {itemkind::text, 308, 209, 4, "          Delete the selected session."},
    {itemkind::icon, 334, 241, 18, nullptr},
    {itemkind::text, 338, 209, 4, "          Exit without deleteing a session."},
    {itemkind::text, 362, 209, 4, "     After you have selected the session to"},
    {itemkind::text, 378, 209, 4, "delete, you must type the password using the"},
    {itemkind::text, 394, 209, 4, "keyboard.  If you enter the password wrong, the"},
    {itemkind::text, 410, 209, 4, "session will not be deleted."},
};

// Main help topic 5: the eight activities.
const helpitem activitytopic[] = {
    {itemkind::text, 80, 209, 4, "     To select the activity, click the"},
    {itemkind::icon, 98, 372, 2, nullptr},
    {itemkind::text, 156, 209, 4, "icon.  The list will of activities will appear."},
    {itemkind::text, 172, 209, 4, "Click the activity that you want."},
    {itemkind::text, 188, 209, 4, "     The activities you can select from are:"},
    {itemkind::text, 210, 209, 4, "       German article practice"},
    {itemkind::text, 226, 209, 4, "       German to English noun translation"},
    {itemkind::text, 242, 209, 4, "       English to German noun translation"},
    {itemkind::text, 258, 209, 4, "       German noun plurals"},
    {itemkind::text, 274, 209, 4, "       Nominative article practice"},
    {itemkind::text, 290, 209, 4, "       Accusative article practice"},
    {itemkind::text, 306, 209, 4, "       Singular dative article practice"},
    {itemkind::text, 322, 209, 4, "       Plural dative noun practice"},
};

// Main help topic 6: the lesson range.
const helpitem lessontopic[] = {
    {itemkind::text, 80, 209, 4, "     To choose the lesson, click the"},
    {itemkind::icon, 98, 372, 3, nullptr},
    {itemkind::text, 156, 209, 4, "icon.  You will first need to select the"},
    {itemkind::text, 172, 209, 4, "starting lesson, then the ending lesson."},
    {itemkind::text, 188, 209, 4, "    Lessons that are loaded are loaded are"},
    {itemkind::text, 204, 209, 4, "displayed in solid black.  Lessons that are not"},
    {itemkind::text, 220, 209, 4, "loaded are dimmed.  Selecting a dimmed lesson"},
    {itemkind::text, 236, 209, 4, "will cause the defualt to be selected.  If the"},
    {itemkind::text, 252, 209, 4, "ending lesson is lower than the starting lesson"},
    {itemkind::text, 268, 209, 4, "the ending lesson will be the same as the"},
    {itemkind::text, 284, 209, 4, "starting lesson."},
    {itemkind::text, 308, 209, 4, "     Under the starting lesson, WORDS sets which"},
    {itemkind::text, 324, 209, 4, "words the drills ask.  ALL asks every word of"},
    {itemkind::text, 340, 209, 4, "the lessons.  TO REVIEW asks the words that are"},
    {itemkind::text, 356, 209, 4, "due today, those you are most likely to have"},
    {itemkind::text, 372, 209, 4, "forgotten first, at most 20.  Every answer sets"},
    {itemkind::text, 388, 209, 4, "when its word is due again.  Click WORDS, or R,"},
    {itemkind::text, 404, 209, 4, "to change it.  The choice is kept for next time."},
};

// The lesson menu's own page, for the HELP icon clicked while its lists are open (F9 there
// chooses lesson 9); the WORDS row follows, as in the main help's topic.
const helpitem lessonmenupage[] = {
    {itemkind::text, 80, 209, 4, "     Click a lesson in the starting list, then"},
    {itemkind::text, 96, 209, 4, "one in the ending list.  Dimmed lessons are not"},
    {itemkind::text, 112, 209, 4, "loaded.  An ending lesson lower than the"},
    {itemkind::text, 128, 209, 4, "starting lesson becomes the starting lesson."},
    {itemkind::text, 152, 209, 4, "     Inside the lesson lists the function keys"},
    {itemkind::text, 168, 209, 4, "choose lessons: F1 to F10 lessons 1 to 10,"},
    {itemkind::text, 184, 209, 4, "Shift-F1 to F10 lessons 11 to 20, Ctrl-F1 to"},
    {itemkind::text, 200, 209, 4, "F10 lessons 21 to 30.  Esc keeps the lit"},
    {itemkind::text, 216, 209, 4, "lesson.  A click elsewhere keeps the lesson."},
    {itemkind::text, 240, 209, 4, "     So F9 chooses lesson 9 here: click the"},
    {itemkind::text, 256, 209, 4, "HELP icon for this page."},
};
// The WORDS row's lines of the lesson topic.
constexpr size_t lessonwordsfrom = 11;

// Main help topic 7: the question type.
const helpitem difficultytopic[] = {
    {itemkind::text, 80, 209, 4, "     To choose the lesson, click the"},
    {itemkind::icon, 98, 372, gaugeicon, nullptr},
    {itemkind::text, 156, 209, 4, "icon.  Select which type of question you want to"},
    {itemkind::text, 172, 209, 4, "be asked.  The difficulty meter will change to"},
    {itemkind::text, 188, 209, 4, "reflect the difficulty that is set."},
};

// Main help topic 9: starting and ending a drill.
const helpitem starttopic[] = {
    {itemkind::text, 80, 209, 4, "     To start an activity, click "},
    {itemkind::text, 96, 209, 4, "the START icon.  "},
    {itemkind::icon, 80, 500, 10, nullptr},
    {itemkind::icon, 150, 500, 11, nullptr},
    {itemkind::text, 150, 209, 4, "     To end an activity, click"},
    {itemkind::text, 166, 209, 4, "the STOP button, or press the"},
    {itemkind::text, 182, 209, 4, "Esc key on the keyboard,"},
    {itemkind::text, 198, 209, 4, "     Activities will also end"},
    {itemkind::text, 214, 209, 4, "after all the words have been done."},
    {itemkind::text, 236, 209, 4, "     If you missed some of the words, you can"},
    {itemkind::text, 252, 209, 4, "drill just those again: press Y or click YES."},
    {itemkind::text, 274, 209, 4, "     After each answer the right German form"},
    {itemkind::text, 290, 209, 4, "is spoken.  Press Ctrl-P on any screen to turn"},
    {itemkind::text, 306, 209, 4, "the voice off or on.  The loudspeaker at the"},
    {itemkind::text, 322, 209, 4, "bottom right of the start screen shows which."},
};

// The menu labels of the topics (the leading spaces centre them in their boxes).
const char *const topiclabels[helptopics] = {
    "     Loading a session",    "     Saving a session",     "   Starting a new session",
    "    Deleteing a session",   "   Selecting the activity", "    Choosing the lesson",
    "   Setting the difficulty", "     Viewing the graphs",   "    Starting the activity",
    "      German articles",
};

// Main help topic 10: how endings tell the article, then the table of patterns.
const helpitem articlestext[] = {
    {itemkind::text, 80, 209, 4, "     The ending of a noun often tells its"},
    {itemkind::text, 96, 209, 4, "article.  After a wrong article the drill shows"},
    {itemkind::text, 112, 209, 4, "the ending that predicts it.  The share is how"},
    {itemkind::text, 128, 209, 4, "many nouns with that ending in a large German"},
    {itemkind::text, 144, 209, 4, "dictionary take the article:"},
    {itemkind::text, 384, 209, 4, "     A noun against its ending is an exception:"},
    {itemkind::text, 400, 209, 4, "learn it with its article.  Press G on the"},
    {itemkind::text, 416, 209, 4, "help menu to come here."},
};

// The patterns of the compiled-in table in two columns from row 168: die, das, der, the
// most reliable first, as many as the 13 rows above the closing text hold.
std::span<const helpitem> patternitems()
{
    // Both vectors are static because the items hold bare pointers into the strings, and the
    // returned span points into the items. As locals they would be gone when the function returns,
    // and the page would draw from freed memory.
    static std::vector<std::string> texts;
    static std::vector<helpitem> items;
    // The list is built once and handed out again on later calls, so a change to genderpatterns
    // after the first call would not show. With an empty pattern table the result is an empty
    // span, and the topic then shows just its fixed text.
    if (!items.empty() || genderpatterncount == 0) return items;
    // Pointers are sorted instead of the patterns themselves, which leaves genderpatterns in its
    // own order.
    std::vector<const genderpattern *> order;
    for (size_t i = 0; i < genderpatterncount; ++i) order.push_back(&genderpatterns[i]);
    // Gives the order of the articles on the page: art 2 (die) ranks 0, art 3 (das) ranks 1, and
    // any other value, der included, ranks 2. The numbers of art itself would put der first.
    auto rank = [](const genderpattern *p) { return p->art == 2 ? 0 : p->art == 3 ? 1 : 2; };
    // The stable sort keeps patterns with the same article and the same share in the order of the
    // table, so the page looks the same however the library sorts.
    std::stable_sort(order.begin(), order.end(),
                     [&](const genderpattern *a, const genderpattern *b) {
                         // The article decides first and the share only within one article. For
                         // example die 90, der 99 and das 80 come out as die 90, das 80, der 99.
                         if (rank(a) != rank(b)) return rank(a) < rank(b);
                         // The comparison is strict: two equal shares give false both ways, as the
                         // sort requires of its ordering. With >= the ordering would be invalid
                         // and the sort's behaviour undefined.
                         return a->share > b->share;
                     });
    // Thirteen rows of 16 pixels run from 168 to 168 + 16 x 12 = 360. A fourteenth would start at
    // 376, only 8 above the closing text at 384, and overlap it. Moving the fixed lines in
    // articlestext therefore means working out this number again.
    constexpr size_t rows = 13;
    // Two columns hold 26 patterns at most. The cut comes after the sort, so what is dropped is
    // the end of the list: the der patterns with the lowest shares go first.
    if (order.size() > 2 * rows) order.resize(2 * rows);
    // Indexed directly by art, in the table's numbering and not in the rank order above. There is
    // no range check, so art has to lie between 0 and 3; 0 gives an empty article.
    static const char *const articles[4] = {"", "der", "die", "das"};
    // The final number of strings is known here, so the vector gets its room at once and does not
    // move strings while it grows.
    texts.reserve(order.size());
    for (const genderpattern *p : order) {
        std::string name = patternname(*p);
        // Pads the name with blanks to 9 characters so that the articles line up below each other,
        // and always leaves at least one blank. A name of 4 characters becomes 9 long with five
        // blanks; one of 9 characters becomes 10 long with one blank, and its article sits one
        // place further right.
        name.resize(std::max<size_t>(name.size() + 1, 9), ' ');
        // Joins the parts into one string because an item carries a single text. A padded name
        // with art 2 and share 95 ends in "die 95 %".
        texts.push_back(name + articles[p->art] + " " + std::to_string(p->share) + " %");
    }
    // The items are made in a second loop, after the last string has been added. c_str() points
    // into the string object's storage, and adding more strings could move it and leave earlier
    // items with dangling pointers. The index fills the left column from top to bottom, then the
    // right: i = 12 lands at row 360, column 225, and i = 13 at row 168, column 409.
    for (size_t i = 0; i < texts.size(); ++i)
        items.push_back({itemkind::text, static_cast<int16_t>(168 + 16 * (i % rows)),
                         static_cast<int16_t>(i < rows ? 225 : 409), 1, texts[i].c_str()});
    // The vector converts to a span over its elements, without a copy. Neither vector may be
    // changed after this point, since pages already handed out still refer to them.
    return items;
}

}  // namespace

// Looks for a fixed context first and then tries to read the number as a drill. The page is
// emptied before anything else, so after false it has bottom 0 and no tables instead of the
// remains of an earlier page. The pointer is written to unconditionally and must not be null.
bool contextpage(int16_t area, helppage *page)
{
    *page = helppage{};
    // The named contexts are matched before the number is split into activity and format, so one
    // of them would win even if its value also had the form of a drill.
    switch (area) {
        // The first number is the bottom row of the window and the braces hold its tables; parts
        // not listed stay empty spans. The bottom is set by hand for each page and does not follow
        // the text, so lines added to a table may need a larger one.
        case 1:
            *page = {305, {nosession}};
            return true;
        // This table contains the gauge placeholder instead of an icon number. It is resolved
        // while drawing, so the page need not be built again when the question format changes.
        case 2:
            *page = {393, {sessionicons}};
            return true;
        // The three refusals share one height: their last line is at row 112, and 112 + 85 gives
        // the bottom of 197. The repeat and review pages keep the same distance, with 176 + 85 =
        // 261.
        case 3:
            *page = {197, {refusenew}};
            return true;
        case 4:
            *page = {197, {refuseload}};
            return true;
        case 5:
            *page = {197, {refusesave}};
            return true;
        // The graph table ends at row 320 and the lines on how to stop begin at 340, so the two
        // fit below each other. They are separate tables because the same graph text is also used
        // without the closing lines.
        case 6:
            *page = {477, {graphpage, graphclose}};
            return true;
        case helprepeat:
            *page = {261, {repeatpage}};
            return true;
        case helpnothing:
            *page = {261, {nothingpage}};
            return true;
        // Joins the menu's own text, which ends at row 256, with the tail of the main help's
        // lesson topic. The tail starts at index 11, the line at row 308, and keeps its rows up to
        // 404. The index counts icons as well as texts, so an item added to or removed from
        // lessontopic before that line requires the same change in lessonwordsfrom; otherwise the
        // page would begin in the wrong place.
        case helplessons:
            *page = {477, {lessonmenupage, std::span(lessontopic).subspan(lessonwordsfrom)}};
            return true;
        // Other numbers are not refused yet; they go on to the drill test below.
        default:
            break;
    }
    // A drill: 10 x activity + question format.
    const int16_t activity = area / 10;
    // The last digit is the question format and the rest is the activity: area 21 gives activity 2
    // and format 1, the page for German to English with multiple choice.
    const int16_t format = area % 10;
    // Keeps both array indexes below in range. The test on area itself also catches negative
    // numbers: -1 splits into activity 0 and format -1, which the two upper limits alone would let
    // through. Accepted are 10 to 82 with a last digit of 0 to 2, so 23 and 90 have no page.
    if (area < 10 || activity > 8 || format > 2) return false;
    // The position in this array is the format number: 0 fill in the blank, 1 multiple choice, 2
    // true or false. A new order here would explain the wrong way to answer.
    static const std::span<const helpitem> answers[3] = {answerblank, answerchoice,
                                                         answertruefalse};
    // Indexed by activity, which starts at 1, so entry 0 is an empty filler that the check above
    // keeps from being used. Activities 1 and 5 share one text. A drill page stacks four tables in
    // fixed bands: answers from row 80 to 129, activity from 180 to at most 264, speech at 284 and
    // the close from 307. An activity text with another line at 280 would run into the speech
    // line.
    static const std::span<const helpitem> activities[9] = {
        {},           articledrill,    germanenglish, englishgerman, pluraldrill,
        articledrill, accusativedrill, dativedrill,   pluraldative};
    *page = {449, {answers[format], activities[activity], drillspeech, drillclose}};
    // A drill fills all four places of helppage::parts, so one more table on this page needs a
    // larger array in the header.
    return true;
}

// Gives the graph table alone, without the lines on how to stop that context 6 adds below it. The
// span covers a constant array and stays valid for the whole run.
std::span<const helpitem> graphtext()
{
    return graphpage;
}

// The span mixes texts and boxes, and drawitems handles both, so one call draws the whole content.
// The boxes are 9 units of 12 pixels wide, 108 in all: they reach from column 250 to 358 and from
// 442 to 550, which leaves 50 on either side of a window from 200 to 600.
std::span<const helpitem> saveprompt()
{
    return savetexts;
}

// Topics count from 1 and the array from 0, hence the subtraction. The array is sized by
// helptopics: raising that constant without adding a label compiles, but leaves a null pointer in
// the last place, which this function would return.
const char *topiclabel(int16_t topic)
{
    // A topic out of range gives an empty string and not a null pointer, so the result can be used
    // as text without a test.
    if (topic < 1 || topic > helptopics) return "";
    return topiclabels[topic - 1];
}

// Builds the page by value from spans, which is cheap because the tables stay where they are. The
// pages share the bottom row 477, whatever the length of their text. A new topic needs a case here
// as well as a label and a higher helptopics.
helppage topicpage(int16_t topic)
{
    switch (topic) {
        case 1:
            return {477, {loadtopic}};
        case 2:
            return {477, {savetopic}};
        case 3:
            return {477, {newtopic}};
        case 4:
            return {477, {deletetopic}};
        case 5:
            return {477, {activitytopic}};
        // Shows the whole lesson table, whose last lines the lesson menu's page borrows. An edit
        // to the WORDS lines therefore changes both pages.
        case 6:
            return {477, {lessontopic}};
        case 7:
            return {477, {difficultytopic}};
        // The same table as in context 6, but without the lines on stopping that begin at row 340.
        case 8:
            return {477, {graphpage}};
        case 9:
            return {477, {starttopic}};
        // The fixed text leaves a gap between rows 144 and 384, and the patterns fill it from 168
        // to at most 360. The first request for this topic builds the pattern list; later ones
        // reuse it.
        case articlestopic:
            return {477, {articlestext, patternitems()}};
        // There is no success flag as in contextpage: an unknown topic gives a page with bottom 0
        // and empty parts, and a caller can tell it by the bottom, since each real topic has 477.
        default:
            return {};
    }
}

namespace {
// Accepts the three question formats, the same range of 0 to 2 that contextpage allows for the
// last digit of a drill.
bool isformat(int16_t diff)
{
    return diff >= 0 && diff <= 2;
}
}  // namespace

// Meant for items of kind icon, because value is a colour in a text and a width in a box. Constant
// tables cannot know the current format, so they hold gaugeicon, which is -1 and thus cannot be
// mistaken for one of the icon numbers in the tables.
int16_t itemicon(const helpitem &item)
{
    if (item.value != gaugeicon) return item.value;
    // The gauges are three consecutive icons: diff 0 gives 4, 1 gives 5 and 2 gives 6. The check
    // comes first because a diff outside the range, such as 3, would otherwise pick icon 7, which
    // is not a gauge.
    return isformat(maindata.diff) ? int16_t(maindata.diff + 4) : 0;
}

// Takes one table, so a page with several parts needs one call for each. An empty span draws
// nothing, which lets a caller pass unused parts too.
void drawitems(std::span<const helpitem> items)
{
    // Items are drawn in table order, so where two overlap the later one is drawn over the
    // earlier.
    for (const helpitem &item : items) {
        // The kind decides how value is read and whether text is used. There is no default case,
        // so a kind added to the enum is skipped without a sign until it gets a case here.
        switch (item.kind) {
            case itemkind::text:
                // The tables store the row before the column, but the drawing routines take the
                // column first. Both are plain integers, so the compiler would not notice a swap.
                // The text has to be a real string for this kind and for a box.
                bigstr(item.text, item.col, item.row, item.value);
                break;
            case itemkind::icon:
                // The number goes through itemicon and not straight from the table, or the gauge
                // would be asked for as icon -1. The item's text is null here and is not read.
                dropicon(itemicon(item), item.col, item.row);
                break;
            case itemkind::box:
                // The item supplies the label, the place and the width. The last three arguments
                // are the same for each box, so a box cannot have a style of its own without a new
                // field in helpitem.
                makewordbox(item.text, item.col, item.row, item.value, 1, 9, 0);
                break;
        }
    }
}
