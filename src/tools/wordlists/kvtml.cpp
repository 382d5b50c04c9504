// kvtml 2.0 reading and writing on pugixml. pugixml never fetches a DTD, never reads a file a
// document names and expands no entity a document declares; a document that declares one is
// refused outright, so no text can come from anywhere but the file itself.
#include "tools/wordlists/kvtml.h"

#include <algorithm>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "charset/charset.h"
#include "tools/wordlists/html.h"
#include "tools/wordlists/wordfiles.h"
#include "version.h"

namespace {

// True when a locale or language name is `code` ("de", "de_AT", "de-CH") or one of `names`.
bool islanguage(const std::string &value, const char *code,
                std::initializer_list<const char *> names)
{
    std::string v = lowered(trimmed(value));
    if (v == code) return true;
    if (v.size() > 2 && v.compare(0, 2, code) == 0 && (v[2] == '_' || v[2] == '-' || v[2] == '.'))
        return true;
    for (const char *n : names)
        if (v == n) return true;
    return false;
}

bool isgerman(const std::string &v)
{
    return islanguage(v, "de", {"german", "deutsch", "allemand", "tedesco", "alem\xc3\xa1n"});
}
bool isenglish(const std::string &v)
{
    return islanguage(v, "en", {"english", "englisch", "anglais", "inglese", "ingl\xc3\xa9s"});
}

// What a word-type container files its words as.
struct typeinfo {
    bool noun = false;
    uint8_t art = 0;
    std::string name;  // the outermost container's name, for words that are not nouns
};

// The gender a word type's special name or own name stands for: "noun/male" and the spellings
// older files use ("noun male", "noun_male", "n:m", "Masculine"); 0 for none.
uint8_t typegender(const std::string &value)
{
    std::string v = lowered(trimmed(value));
    if (v == "n:s") return 3;  // the oldest files: s for sächlich
    for (const char *prefix : {"noun/", "noun ", "noun_", "noun:", "noun-", "n:", "substantiv/"})
        if (v.rfind(prefix, 0) == 0) {
            v = v.substr(std::string(prefix).size());
            break;
        }
    return articlegender(v);
}

bool typeisnoun(const std::string &value)
{
    std::string v = lowered(trimmed(value));
    return v == "noun" || v == "nouns" || v == "n" || v == "substantiv" || v == "nomen" ||
           v.rfind("noun/", 0) == 0 || v.rfind("noun ", 0) == 0 || v.rfind("noun_", 0) == 0 ||
           v.rfind("noun:", 0) == 0 || v.rfind("n:", 0) == 0;
}

// Line of a byte offset, for the parser's messages.
int lineof(const std::string &text, ptrdiff_t offset)
{
    if (offset < 0) return 1;
    size_t end = std::min(static_cast<size_t>(offset), text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(end), '\n'));
}

// A translation's text; desktop trainers store HTML there too (entities, <br>).
std::string textof(pugi::xml_node node)
{
    return fieldtext(node.child("text").child_value());
}

// The plural nominative and the singular accusative a declension holds, under a gender
// element or directly.
void readdeclension(pugi::xml_node declension, wordcandidate *w)
{
    if (!declension) return;
    std::vector<pugi::xml_node> holders;
    for (const char *g : {"male", "female", "neutral"})
        if (declension.child(g)) holders.push_back(declension.child(g));
    holders.push_back(declension);
    for (pugi::xml_node h : holders) {
        std::string plural = textof(h.child("plural").child("nominative"));
        if (w->plural.empty() && !plural.empty()) w->plural = plural;
        std::string acc = textof(h.child("singular").child("accusative"));
        if (!w->accusativegiven && !acc.empty()) {
            w->accusativegiven = true;
            w->accusative = acc;
        }
    }
}

// The document parsed in `text`, refused when it declares entities or is not kvtml 2.0.
bool parsekvtml(const std::string &name, std::string *text, pugi::xml_document *doc,
                std::string *error)
{
    // In place: the document's texts stay in the buffer instead of a copy of it.
    pugi::xml_parse_result parsed = doc->load_buffer_inplace(
        text->data(), text->size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_auto);
    if (!parsed) {
        *error = name + ":" + std::to_string(lineof(*text, parsed.offset)) +
                 ": not well-formed XML (" + parsed.description() + ")";
        return false;
    }
    for (pugi::xml_node n : doc->children()) {
        if (n.type() != pugi::node_doctype) continue;
        std::string decl = n.value();
        if (decl.find("<!ENTITY") != std::string::npos) {
            *error = name +
                     ": the XML declares entities (<!ENTITY>), which can expand without end or "
                     "pull in other files; such a file is not read";
            return false;
        }
    }
    pugi::xml_node root = doc->document_element();
    if (std::string(root.name()) != "kvtml") {
        *error =
            name + ": not a kvtml file (its XML is <" + printable(root.name()) + ">, not <kvtml>)";
        return false;
    }
    std::string version = trimmed(root.attribute("version").value());
    if (version.empty() || version[0] != '2') {
        *error = name + ": kvtml version " + (version.empty() ? "1" : printable(version)) +
                 "; only kvtml 2.0 is read (open and save the file in a current vocabulary trainer "
                 "first)";
        return false;
    }
    return true;
}

// The ids of the German and the English side.
bool languagesides(const std::string &name, pugi::xml_node root, std::string *german,
                   std::string *english, std::string *error)
{
    bool hasgerman = false, hasenglish = false;
    std::vector<std::string> languages;
    for (pugi::xml_node id : root.child("identifiers").children("identifier")) {
        std::string idname = trimmed(id.child_value("name"));
        std::string locale = trimmed(id.child_value("locale"));
        std::string which = id.attribute("id").value();
        languages.push_back(
            printable(idname.empty() ? locale : idname) +
            (locale.empty() || locale == idname ? "" : " (" + printable(locale) + ")"));
        if (!hasgerman && (isgerman(locale) || isgerman(idname))) {
            *german = which;
            hasgerman = true;
        } else if (!hasenglish && (isenglish(locale) || isenglish(idname))) {
            *english = which;
            hasenglish = true;
        }
    }
    if (hasgerman && hasenglish) return true;
    std::string list;
    for (const auto &l : languages) list += (list.empty() ? "" : ", ") + l;
    *error = name + ": needs a German and an English side; its languages are " +
             (list.empty() ? "none" : list);
    return false;
}

// Word types of the German side, by entry id; the iteration keeps nesting without recursion.
std::map<std::string, typeinfo> wordtypes(pugi::xml_node root, const std::string &german)
{
    std::map<std::string, typeinfo> types;
    struct pending {
        pugi::xml_node node;
        typeinfo type;
    };
    std::vector<pending> stack;
    for (pugi::xml_node c : root.child("wordtypes").children("container")) stack.push_back({c, {}});
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        pending p = stack.back();
        stack.pop_back();
        typeinfo t = p.type;
        std::string special = p.node.child_value("specialwordtype");
        std::string cname = trimmed(p.node.child_value("name"));
        if (t.name.empty()) t.name = cname.empty() ? special : cname;
        if (typeisnoun(special) || (special.empty() && !t.noun && typeisnoun(cname))) t.noun = true;
        uint8_t art = t.noun ? typegender(special.empty() ? cname : special) : 0;
        if (art) t.art = art;
        for (pugi::xml_node e : p.node.children("entry")) {
            bool german_side = !e.child("translation");
            for (pugi::xml_node tr : e.children("translation"))
                if (german == tr.attribute("id").value()) german_side = true;
            if (german_side) types.emplace(e.attribute("id").value(), t);
        }
        std::vector<pending> inner;
        for (pugi::xml_node c : p.node.children("container")) inner.push_back({c, t});
        stack.insert(stack.end(), inner.rbegin(), inner.rend());
    }
    return types;
}

// The kvtml side ids and word types an entry is read with.
struct sides {
    std::string german, english;
    std::map<std::string, typeinfo> types;
};

// One entry as a word.
wordcandidate candidate(pugi::xml_node e, const sides &s)
{
    const std::string id = e.attribute("id").value();
    wordcandidate w;
    pugi::xml_node de, en;
    for (pugi::xml_node tr : e.children("translation")) {
        if (s.german == tr.attribute("id").value()) de = tr;
        if (s.english == tr.attribute("id").value()) en = tr;
    }
    w.german = textof(de);
    w.english = textof(en);
    const std::string first = w.german.substr(0, w.german.find('\n'));
    w.where = "entry " + printable(id, 20) + (first.empty() ? "" : " \"" + printable(first) + "\"");
    readdeclension(de.child("declension"), &w);
    if (w.german.empty()) w.notword = "no German text";
    auto t = s.types.find(id);
    if (t != s.types.end()) {
        w.nountype = t->second.noun;
        w.typeart = t->second.art;
        w.othertype = t->second.name;
    }
    return w;
}

// Gives the builder one entry, or only counts it once the list is full.
void take(wordbuilder *b, pugi::xml_node e, const sides &s, const std::string &key,
          const std::string &lesson)
{
    if (buildfull(*b)) {
        pastfull(b, "entry " + printable(e.attribute("id").value(), 20));
        return;
    }
    addword(b, key, lesson, candidate(e, s));
}

// The entries by id (the first of each id), in file order.
void entrynodes(pugi::xml_node root, std::map<std::string, pugi::xml_node> *byid,
                std::vector<pugi::xml_node> *order)
{
    for (pugi::xml_node e : root.child("entries").children("entry"))
        if (byid->emplace(e.attribute("id").value(), e).second) order->push_back(e);
}

// Lessons in document order, nested ones flattened, each entry in the first that names it;
// entries in no lesson last. Each source lesson goes to the builder under its own key.
void takelessons(pugi::xml_node root, const sides &s, wordbuilder *b)
{
    std::map<std::string, pugi::xml_node> byid;
    std::vector<pugi::xml_node> order;
    entrynodes(root, &byid, &order);
    std::set<std::string> placed;
    std::vector<std::pair<pugi::xml_node, std::string>> lessons;
    for (pugi::xml_node c : root.child("lessons").children("container")) lessons.push_back({c, ""});
    std::reverse(lessons.begin(), lessons.end());
    int32_t number = 0;
    while (!lessons.empty()) {
        auto [node, parent] = lessons.back();
        lessons.pop_back();
        const std::string lname = trimmed(node.child_value("name"));
        const std::string full = parent.empty() ? lname : parent + " / " + lname;
        const std::string key = std::to_string(number++);
        for (pugi::xml_node e : node.children("entry")) {
            const std::string id = e.attribute("id").value();
            auto entry = byid.find(id);
            if (entry == byid.end() || !placed.insert(id).second) continue;
            take(b, entry->second, s, key, full);
        }
        std::vector<std::pair<pugi::xml_node, std::string>> inner;
        for (pugi::xml_node c : node.children("container")) inner.push_back({c, full});
        lessons.insert(lessons.end(), inner.rbegin(), inner.rend());
    }
    const std::string rest = placed.empty() ? "" : "entries in no lesson";
    for (pugi::xml_node e : order)
        if (!placed.count(e.attribute("id").value())) take(b, e, s, "rest", rest);
}

}  // namespace

bool readkvtml(const std::string &name, std::string *text, wordbuilder *b, std::string *error)
{
    pugi::xml_document doc;
    if (!parsekvtml(name, text, &doc, error)) return false;
    pugi::xml_node root = doc.document_element();
    sides s;
    if (!languagesides(name, root, &s.german, &s.english, error)) return false;
    s.types = wordtypes(root, s.german);
    takelessons(root, s, b);
    return true;
}

namespace {

const char *const genders[] = {"male", "female", "neutral"};

// The German side with its articles, and the English side.
void writeidentifiers(pugi::xml_node kvtml)
{
    pugi::xml_node ids = kvtml.append_child("identifiers");
    pugi::xml_node de = ids.append_child("identifier");
    de.append_attribute("id") = "0";
    de.append_child("name").text() = "German";
    de.append_child("locale").text() = "de";
    pugi::xml_node article = de.append_child("article");
    pugi::xml_node definite = article.append_child("singular").append_child("definite");
    definite.append_child("male").text() = "der";
    definite.append_child("female").text() = "die";
    definite.append_child("neutral").text() = "das";
    pugi::xml_node indefinite = article.child("singular").append_child("indefinite");
    indefinite.append_child("male").text() = "ein";
    indefinite.append_child("female").text() = "eine";
    indefinite.append_child("neutral").text() = "ein";
    pugi::xml_node pluraldef = article.append_child("plural").append_child("definite");
    for (const char *g : genders) pluraldef.append_child(g).text() = "die";
    pugi::xml_node en = ids.append_child("identifier");
    en.append_attribute("id") = "1";
    en.append_child("name").text() = "English";
    en.append_child("locale").text() = "en";
}

// One entry a noun, numbered from 0: its German text with the declension, its English.
void writeentries(pugi::xml_node kvtml, const std::vector<nounentry> &entries)
{
    pugi::xml_node list = kvtml.append_child("entries");
    for (size_t i = 0; i < entries.size(); ++i) {
        const nounentry &n = entries[i];
        pugi::xml_node entry = list.append_child("entry");
        entry.append_attribute("id") = std::to_string(i).c_str();
        pugi::xml_node tde = entry.append_child("translation");
        tde.append_attribute("id") = "0";
        tde.append_child("text").text() = toutf8(n.noun).c_str();
        pugi::xml_node gender =
            tde.append_child("declension").append_child(genders[(n.art - 1) % 3]);
        if (n.art == 1)
            gender.append_child("singular").append_child("accusative").append_child("text").text() =
                toutf8(n.noun + n.ending).c_str();
        gender.append_child("plural").append_child("nominative").append_child("text").text() =
            toutf8(n.plural).c_str();
        pugi::xml_node ten = entry.append_child("translation");
        ten.append_attribute("id") = "1";
        ten.append_child("text").text() = toutf8(n.english).c_str();
    }
}

// One lesson container a lesson, named from `titles` by lesson number, else "Lesson N".
void writelessons(pugi::xml_node kvtml, const std::vector<nounentry> &entries,
                  const std::map<int, std::string> &titles)
{
    pugi::xml_node lessons = kvtml.append_child("lessons");
    pugi::xml_node lesson;
    int16_t current = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].lesson != current) {
            current = entries[i].lesson;
            lesson = lessons.append_child("container");
            auto title = titles.find(current);
            lesson.append_child("name").text() =
                (title != titles.end() ? title->second : "Lesson " + std::to_string(current))
                    .c_str();
            lesson.append_child("inpractice").text() = "true";
        }
        lesson.append_child("entry").append_attribute("id") = std::to_string(i).c_str();
    }
}

// The noun word type with one container per gender holding its nouns.
void writewordtypes(pugi::xml_node kvtml, const std::vector<nounentry> &entries)
{
    static const char *const typenames[] = {"Masculine", "Feminine", "Neuter"};
    pugi::xml_node noun = kvtml.append_child("wordtypes").append_child("container");
    noun.append_child("name").text() = "Noun";
    noun.append_child("specialwordtype").text() = "noun";
    for (uint8_t a = 1; a <= 3; ++a) {
        pugi::xml_node type = noun.append_child("container");
        type.append_child("name").text() = typenames[a - 1];
        type.append_child("specialwordtype").text() =
            (std::string("noun/") + genders[a - 1]).c_str();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].art != a) continue;
            pugi::xml_node e = type.append_child("entry");
            e.append_attribute("id") = std::to_string(i).c_str();
            e.append_child("translation").append_attribute("id") = "0";
        }
    }
}

}  // namespace

std::string kvtmltext(const std::vector<nounentry> &entries,
                      const std::map<int, std::string> &titles)
{
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value("kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\"");
    pugi::xml_node kvtml = doc.append_child("kvtml");
    kvtml.append_attribute("version") = "2.0";
    pugi::xml_node info = kvtml.append_child("information");
    info.append_child("generator").text() = "zendrill-nouns " ZENDRILL_VERSION;
    info.append_child("title").text() = "German nouns";
    writeidentifiers(kvtml);
    writeentries(kvtml, entries);
    writelessons(kvtml, entries, titles);
    writewordtypes(kvtml, entries);
    std::ostringstream s;
    doc.save(s, "  ", pugi::format_default, pugi::encoding_utf8);
    return s.str();
}
