// Flash-card fields through libxml2's HTML parser. The parser is told never to reach the
// network and to stay quiet; a fragment is parsed as the body of a document of its own.
#include "tools/wordlists/html.h"

#include <libxml/HTMLparser.h>

#include <cstring>
#include <vector>

#include "tools/wordlists/wordfiles.h"

namespace {

// Elements that end a line of text, and elements whose content is no text to keep.
bool breaksline(const char *name)
{
    static const char *const names[] = {"br", "div", "p", "li", "tr", "h1", "h2", "h3", "hr"};
    for (const char *n : names)
        if (std::strcmp(name, n) == 0) return true;
    return false;
}

bool dropped(const char *name)
{
    static const char *const names[] = {"img", "script", "style", "audio", "video", "object"};
    for (const char *n : names)
        if (std::strcmp(name, n) == 0) return true;
    return false;
}

// Appends the text under `node` to *out, a '\n' at each line-breaking element; iterative, so
// that deeply nested markup cannot exhaust the stack.
void collect(xmlNode *node, std::string *out)
{
    std::vector<xmlNode *> stack;
    for (xmlNode *n = node; n; n = n->next) stack.insert(stack.begin(), n);
    while (!stack.empty()) {
        xmlNode *n = stack.back();
        stack.pop_back();
        if (n == nullptr) {
            *out += '\n';  // the end of a line-breaking element
            continue;
        }
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (n->content) *out += reinterpret_cast<const char *>(n->content);
            continue;
        }
        if (n->type != XML_ELEMENT_NODE) continue;
        const char *name = reinterpret_cast<const char *>(n->name);
        if (dropped(name)) continue;
        const bool line = breaksline(name);
        if (line) {
            *out += '\n';
            stack.push_back(nullptr);
        }
        std::vector<xmlNode *> children;
        for (xmlNode *c = n->children; c; c = c->next) children.push_back(c);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

// Without "[sound:...]" references.
std::string withoutsounds(std::string s)
{
    for (size_t at; (at = s.find("[sound:")) != std::string::npos;) {
        const size_t end = s.find(']', at);
        s.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    }
    return s;
}

// Lines without blank ones, each with its spaces (the no-break space included) collapsed.
std::string tidied(const std::string &text)
{
    std::string out, line;
    bool space = false;
    auto endline = [&] {
        if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
        line.clear();
        space = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            endline();
        } else if (c == ' ' || c == '\t' || text.compare(i, 2, "\xc2\xa0") == 0) {
            if (c == '\xc2') ++i;
            space = true;
        } else {
            if (space && !line.empty()) line += ' ';
            space = false;
            line += c;
        }
    }
    endline();
    return out;
}

}  // namespace

std::string fieldtext(const std::string &field)
{
    if (field.empty()) return field;
    if (field.find_first_of("<&") == std::string::npos) {
        if (field.find("[sound:") == std::string::npos &&
            field.find_first_of("\t\r\n\xc2") == std::string::npos &&
            field.find("  ") == std::string::npos)
            return trimmed(field);  // nothing to tidy but the ends
        return tidied(withoutsounds(field));
    }
    // The parser takes an int length; a field is never near that (lines are at most 64 KiB).
    const std::string document = "<html><body>" + field + "</body></html>";
    htmlDocPtr doc =
        htmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, "UTF-8",
                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                           HTML_PARSE_NOIMPLIED | HTML_PARSE_COMPACT);
    if (!doc) return tidied(withoutsounds(field));
    std::string text;
    collect(xmlDocGetRootElement(doc), &text);
    xmlFreeDoc(doc);
    return tidied(withoutsounds(text));
}
