// Spreadsheet and flash-card text: comma-, semicolon- or tab-separated values (RFC 4180
// quoting, a header row or not, a UTF-8 byte order mark or not) and the plain-text note export
// of flash-card programs with its "#separator:tab" lines; reading into words, writing a list.
#pragma once

#include <string>
#include <vector>

#include "storage/nouns/nounlist.h"
#include "tools/wordlists/wordbuild.h"

// Reads the words of a CSV or tab-separated text. `columns` is the --columns value ("" when not
// given): comma-separated roles article, noun, english, ending, plural, lesson or "-" to skip.
// False with a one-line message naming `name` in *error.
bool readcsv(const std::string &name, const std::string &text, const std::string &columns,
             std::vector<wordgroup> *groups, std::string *error);

// The list as CSV: a header row (article, noun, english, ending, plural, lesson), then one row
// per noun, quoted where RFC 4180 asks, lines ended by CR LF.
std::string csvtext(const std::vector<nounentry> &entries);
