// Spreadsheet and flash-card text: comma-, semicolon- or tab-separated values (RFC 4180
// quoting, a header row or not, a UTF-8 byte order mark or not) and the plain-text note export
// of flash-card programs with its "#separator:tab" lines; reading into words, writing a list.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "storage/nouns/nounlist.h"
#include "tools/wordlists/wordbuild.h"

// Reads the words of a CSV or tab-separated text line by line into the builder, and stops when
// the list is full. `columns` is the --columns value ("" when not given): comma-separated
// roles article, noun, english, ending, plural, lesson or "-" to skip. `encoding` is "" for
// UTF-8 or "cp1252". Fields are read as HTML where they hold markup or entities. False with a
// one-line message naming `name` in *error; the builder is then of no use.
bool readcsv(const std::string &name, std::istream &in, const std::string &columns,
             const std::string &encoding, wordbuilder *b, std::string *error);

// The list as CSV: a header row (article, noun, english, ending, plural, lesson), then one row
// per noun, quoted where RFC 4180 asks, lines ended by CR LF.
std::string csvtext(const std::vector<nounentry> &entries);
