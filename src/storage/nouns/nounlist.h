// Word lists for the noun data file: the UTF-8 list a teacher writes (one noun a line), its
// rules, and the conversions between the list, the deciphered text and the noun table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One noun of a list, texts in code page 437.
struct nounentry {
    int32_t line = 0;  // line of the list (or record number of a data file)
    uint8_t art = 0;   // 1 der, 2 die, 3 das
    std::string noun;
    std::string english;
    std::string ending;  // accusative ending of a weak masculine noun: "", "n" or "en"
    std::string plural;
    int16_t lesson = 0;
};

constexpr int maxtextlength = 16;  // longest noun, plural or English the screens fit

// Whether `text` is UTF-8; false with the line, the column (in characters) and the byte of the
// first place that is not.
bool isutf8(const std::string &text, int32_t *line, int32_t *column, unsigned char *bad);

// Parses a UTF-8 list: tab-separated article (der/die/das), noun, English, ending, plural,
// lesson; '#' comments and blank lines are skipped; lines end in LF, CRLF or CR alike, and a
// byte-order mark at the start is skipped. Each fault is appended to *faults as
// "name:line: what". A list that is not UTF-8 (or is UTF-16), or holds no noun, gets one fault
// for the whole list.
std::vector<nounentry> parsenounlist(const std::string &text, const std::string &name,
                                     std::vector<std::string> *faults);

// The rules of one noun on its own: an article, texts that fit and may be stored, capitals,
// an ending only a masculine noun takes. Each fault is appended as "where<what>".
void checknounentry(const nounentry &e, const std::string &where, std::vector<std::string> *faults);

// The rules of a list as a whole (each noun's own rules included): lessons from 1 without gaps and
// never decreasing, at most 600 nouns, 30 lessons and 20 nouns a lesson, no noun twice, no English
// twice in one lesson, texts that fit. Each fault is appended as "prefix<line>: what".
void checknounlist(const std::vector<nounentry> &entries, const std::string &prefix,
                   std::vector<std::string> *faults);

// The deciphered text of the data file; the number field is the running record number.
std::string nountext(const std::vector<nounentry> &entries);

// Enciphers `text` with `codeing`; false with the text position of the first byte that
// cannot be stored in *badpos.
bool enciphertext(const std::string &text, std::string *stored, size_t *badpos);

// Chooses a random key under which every byte of `text` can be stored; false when none found.
bool freshkey(const std::string &text, int8_t key[40]);

// The nouns of datatree and level as entries (lines are record numbers).
std::vector<nounentry> tableentries();

// A list in the tool's UTF-8 form, one line per entry, no comments.
std::string listtext(const std::vector<nounentry> &entries);
