// The text of a flash-card field that may hold HTML, read by libxml2's HTML parser: every named
// and numeric entity decoded, markup gone, <br> and block elements as line breaks, pictures and
// the "[sound:...]" references of flash-card decks dropped.
#pragma once

#include <string>

// The plain UTF-8 text of `field`; lines separated by '\n', spaces within a line collapsed, no
// space at either end. A field without '<', '&' or "[sound:" comes back only trimmed.
std::string fieldtext(const std::string &field);
