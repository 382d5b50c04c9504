// The help pages as tables: every text, icon and word box of the context help pages, the save
// prompt and the main help topics, with where and in what colour each is drawn.
#pragma once

#include <cstdint>
#include <span>

enum class itemkind : uint8_t { text, icon, box };

// One thing drawn on a page, its top left corner at (col, row).
struct helpitem {
    itemkind kind;
    int16_t row;
    int16_t col;
    int16_t value;     // text: colour; icon: icon number; box: width in 12-pixel units
    const char *text;  // the text, or the box's label; nullptr for an icon
};

// Icon number that stands for the LEVEL gauge of the current question format.
constexpr int16_t gaugeicon = -1;

// A page: a grey window from (200, 70) to (600, bottom) holding up to three tables of items,
// drawn in order.
struct helppage {
    int16_t bottom = 0;
    std::span<const helpitem> parts[4];
};

// The labels of the two boxes that close every page, and of the save prompt's boxes.
extern const char *const mainhelplabel;
extern const char *const exithelplabel;

// The page of help context `area`; false for a context without a page (the save prompt,
// area -1, is no page either).
bool contextpage(int16_t area, helppage *page);

// The graph help page (its window reaches row 477).
std::span<const helpitem> graphtext();

// The save prompt: its window reaches row 213; texts and the two boxes.
constexpr int16_t savebottom = 213;
std::span<const helpitem> saveprompt();

// Main help: the menu label of topic 1..10 and the page of topic 1..10 (topic 8 is the graph
// help page; topic 10, German articles, lists the gender patterns the drills teach).
constexpr int16_t helptopics = 10;
constexpr int16_t articlestopic = 10;
const char *topiclabel(int16_t topic);
helppage topicpage(int16_t topic);

// The icon an item shows, with the gauge resolved from the current question format (0 when
// there is none to show).
int16_t itemicon(const helpitem &item);

// Draws the tables of a page (not the window and not the closing boxes).
void drawitems(std::span<const helpitem> items);
