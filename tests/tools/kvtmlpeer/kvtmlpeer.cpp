// Test helper built on the desktop trainers' own kvtml library: `write FILE` saves a small
// vocabulary (nouns with genders, plurals and accusatives in two lessons, and one verb) the
// way those trainers do; `read FILE` prints what the library finds in a file, one noun a line:
// lesson, article, noun, English, plural, accusative, tab-separated.
#include <KEduVocDeclension>
#include <KEduVocDocument>
#include <KEduVocExpression>
#include <KEduVocIdentifier>
#include <KEduVocLesson>
#include <KEduVocTranslation>
#include <KEduVocWordtype>
#include <QCoreApplication>
#include <QUrl>
#include <cstdio>
#include <cstring>

namespace {

// Writes and reads kvtml files through the KEduVoc classes. main picks writefile or readfile and
// returns its result as the exit status: 0 when done, 1 when a file cannot be saved or used, 2 for
// a wrong command line. writefile sets up the languages and word types first, since the entries
// refer to them, and then fills the lessons from a table of words. readfile finds the two
// languages and lets printlesson walk the lessons. Both directions address a declined form by the
// same gender, number and case flags, so such a combination must change on both sides together.
struct word {
    const char *german, *english, *plural, *accusative;
    KEduVocWordFlags gender;
};

// Makes a word type and hangs it under its parent at once. The returned pointer is for filing
// translations and for adding subtypes; the type itself stays in the document's tree.
KEduVocWordType *addtype(KEduVocWordType *parent, const char *name, KEduVocWordFlags flags)
{
    auto *type = new KEduVocWordType(QString::fromUtf8(name), parent);
    type->setWordType(flags);
    parent->appendChildContainer(type);
    return type;
}

int writefile(const char *path)
{
    KEduVocDocument doc;
    KEduVocIdentifier german;
    german.setName("German");
    german.setLocale("de");
    // Each article is stored under number, definiteness and gender together.
    KEduVocArticle articles;
    articles.setArticle(
        "der", KEduVocWordFlag::Singular | KEduVocWordFlag::Definite | KEduVocWordFlag::Masculine);
    articles.setArticle(
        "die", KEduVocWordFlag::Singular | KEduVocWordFlag::Definite | KEduVocWordFlag::Feminine);
    articles.setArticle(
        "das", KEduVocWordFlag::Singular | KEduVocWordFlag::Definite | KEduVocWordFlag::Neuter);
    german.setArticle(articles);
    KEduVocIdentifier english;
    english.setName("English");
    english.setLocale("en");
    // The order of these two calls fixes the translation indexes: German is 0 and English is 1,
    // and the setTranslation calls below depend on it.
    doc.appendIdentifier(german);
    doc.appendIdentifier(english);

    KEduVocWordType *root = doc.wordTypeContainer();
    KEduVocWordType *noun = addtype(root, "Noun", KEduVocWordFlag::Noun);
    // The order here, masculine, feminine, neuter, must match the index g worked out for each noun
    // below.
    KEduVocWordType *genders[] = {
        addtype(noun, "Male", KEduVocWordFlag::Noun | KEduVocWordFlag::Masculine),
        addtype(noun, "Female", KEduVocWordFlag::Noun | KEduVocWordFlag::Feminine),
        addtype(noun, "Neutral", KEduVocWordFlag::Noun | KEduVocWordFlag::Neuter),
    };
    KEduVocWordType *verb = addtype(root, "Verb", KEduVocWordFlag::Verb);

    const KEduVocWordFlags m = KEduVocWordFlag::Masculine, f = KEduVocWordFlag::Feminine,
                           n = KEduVocWordFlag::Neuter;
    // An empty accusative means that none is stored. NoInformation in the gender column marks the
    // row that is a verb, which gets neither a gender type nor a declension.
    const word lessons[2][4] = {
        {{"Hund", "dog", "Hunde", "Hund", m},
         {"Katze", "cat", "Katzen", "", f},
         {"Pferd", "horse", "Pferde", "", n},
         {"L\xc3\xb6we", "lion", "L\xc3\xb6wen", "L\xc3\xb6wen", m}},
        {{"Tisch", "table", "Tische", "Tisch", m},
         {"Lampe", "lamp", "Lampen", "", f},
         {"Fenster", "window", "Fenster", "", n},
         {"laufen", "run", "", "", KEduVocWordFlag::NoInformation}},
    };
    const char *names[] = {"Tiere", "Im Haus"};
    for (int l = 0; l < 2; ++l) {
        auto *lesson = new KEduVocLesson(names[l], doc.lesson());
        doc.lesson()->appendChildContainer(lesson);
        for (const word &w : lessons[l]) {
            auto *e = new KEduVocExpression();
            e->setTranslation(0, QString::fromUtf8(w.german));
            e->setTranslation(1, QString::fromUtf8(w.english));
            KEduVocTranslation *t = e->translation(0);
            if (w.gender == KEduVocWordFlag::NoInformation) {
                t->setWordType(verb);
            } else {
                // For example, Katze is f, so g is 1 and the word is filed under "Female".
                int g = w.gender == m ? 0 : w.gender == f ? 1 : 2;
                t->setWordType(genders[g]);
                auto *d = new KEduVocDeclension();
                d->setDeclension(KEduVocText(QString::fromUtf8(w.plural)),
                                 w.gender | KEduVocWordFlag::Plural | KEduVocWordFlag::Nominative);
                // Only the masculine rows carry an accusative: Hund keeps its form, while
                // L\xc3\xb6we becomes L\xc3\xb6wen.
                if (*w.accusative)
                    d->setDeclension(
                        KEduVocText(QString::fromUtf8(w.accusative)),
                        w.gender | KEduVocWordFlag::Singular | KEduVocWordFlag::Accusative);
                t->setDeclension(d);
            }
            lesson->appendEntry(e);
        }
    }
    int r = doc.saveAs(QUrl::fromLocalFile(QString::fromLocal8Bit(path)), KEduVocDocument::Kvtml,
                       KEduVocDocument::FileIgnoreLock);
    if (r != KEduVocDocument::NoError) {
        std::fprintf(stderr, "kvtmlpeer: cannot save %s (%d)\n", path, r);
        return 1;
    }
    return 0;
}

// Tests the gender bits of a word type, so other bits such as Noun do not matter. A noun filed
// under no gender prints as "?" instead of being dropped.
const char *articleof(KEduVocWordFlags flags)
{
    if (flags & KEduVocWordFlag::Masculine) return "der";
    if (flags & KEduVocWordFlag::Feminine) return "die";
    if (flags & KEduVocWordFlag::Neuter) return "das";
    return "?";
}

// Prints the nouns of one lesson, then descends into its inner lessons. An inner lesson's lines
// carry its own name only, without the names of the lessons around it.
void printlesson(KEduVocContainer *lesson, int german, int english)
{
    for (KEduVocExpression *e : lesson->entries()) {
        KEduVocTranslation *t = e->translation(german);
        // A translation may be missing or have no word type; both cases give empty flags, so the
        // test for Noun below skips the entry before t is used.
        KEduVocWordFlags type = t && t->wordType() ? t->wordType()->wordType() : KEduVocWordFlags();
        if (!(type & KEduVocWordFlag::Noun)) continue;
        // Only the gender bits may go into the declension lookup; the Noun bit would make a key
        // that writefile never stores.
        KEduVocWordFlags gender = type & KEduVocWordFlag::genders;
        QString plural, accusative;
        if (t->declension()) {
            plural =
                t->declension()
                    ->declension(gender | KEduVocWordFlag::Plural | KEduVocWordFlag::Nominative)
                    .text();
            accusative =
                t->declension()
                    ->declension(gender | KEduVocWordFlag::Singular | KEduVocWordFlag::Accusative)
                    .text();
        }
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", lesson->name().toUtf8().constData(),
                    articleof(type), t->text().toUtf8().constData(),
                    e->translation(english)->text().toUtf8().constData(),
                    plural.toUtf8().constData(), accusative.toUtf8().constData());
    }
    for (KEduVocContainer *inner : lesson->childContainers()) printlesson(inner, german, english);
}

int readfile(const char *path)
{
    KEduVocDocument doc;
    int r = doc.open(QUrl::fromLocalFile(QString::fromLocal8Bit(path)),
                     KEduVocDocument::FileOpenReadOnly);
    if (r != KEduVocDocument::NoError) {
        std::fprintf(stderr, "kvtmlpeer: cannot open %s (%d)\n", path, r);
        return 1;
    }
    int german = -1, english = -1;
    // The locale must be exactly "de" or "en"; a regional form such as "de_DE" does not match. If
    // a locale occurs twice, the last one counts.
    for (int i = 0; i < doc.identifierCount(); ++i) {
        if (doc.identifier(i).locale() == "de") german = i;
        if (doc.identifier(i).locale() == "en") english = i;
    }
    if (german < 0 || english < 0) {
        std::fprintf(stderr, "kvtmlpeer: %s has no de and en identifiers\n", path);
        return 1;
    }
    // The walk starts at the children of the root container, so entries held directly by the root
    // are not printed.
    for (KEduVocContainer *lesson : doc.lesson()->childContainers())
        printlesson(lesson, german, english);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) return writefile(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "read") == 0) return readfile(argv[2]);
    std::fprintf(stderr, "usage: kvtmlpeer write|read FILE.kvtml\n");
    return 2;
}
