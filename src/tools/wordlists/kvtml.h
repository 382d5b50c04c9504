// kvtml 2.0, the vocabulary files of the desktop trainers: reading one into words and lessons,
// and writing a noun list as one.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "storage/nouns/nounlist.h"
#include "tools/wordlists/wordbuild.h"

// Reads the words of a kvtml 2.0 document into the builder, lesson by lesson in document
// order (words in no lesson last). The document is parsed in `text`, which it then holds. False
// with a one-line message naming `name` in *error for text that is not well-formed XML,
// declares entities, is not kvtml 2.0 or lacks a German or an English side.
bool readkvtml(const std::string &name, std::string *text, wordbuilder *b, std::string *error);

// A kvtml 2.0 document of the list: German and English identifiers (German with its articles),
// one lesson container per lesson (named from `titles` by lesson number, else "Lesson N"), each
// noun under its gender's word type, with its plural and, for a masculine noun, its accusative.
std::string kvtmltext(const std::vector<nounentry> &entries,
                      const std::map<int, std::string> &titles = {});
