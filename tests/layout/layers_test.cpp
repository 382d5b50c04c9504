// The source tree keeps the layer rule of the README's table, and the check sees a breach of
// it when one is planted in a tree of its own.
#include "layout/layers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the rule about which folder of src/ may include which, as the README's layout table
// states it. The first test runs the check over the real source tree; the second builds a
// throwaway tree per case, holding the real README and a few planted files, and compares the
// faults with the one message expected. The last feeds the table reader text with no usable table.
// Because planted trees copy the real README, a change to its table can change what the planted
// cases give.
std::string readme()
{
    std::ifstream in(fs::path(ZENDRILL_SOURCE_DIR) / "README.md", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string joined(const std::vector<std::string> &faults)
{
    std::string s;
    for (const auto &f : faults) s += f + "\n";
    return s;
}

// A tree of its own: the real README, an empty folder for every row of its table, and `files`.
class Plantedtree {
   public:
    explicit Plantedtree(const std::vector<std::pair<std::string, std::string>> &files)
    {
        // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer,
        // and pattern holds the real folder afterwards.
        std::string pattern = (fs::temp_directory_path() / "zendrill-layers-XXXXXX").string();
        root = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the check reads it.
        std::ofstream(root / "README.md", std::ios::binary) << readme();
        std::string fault;
        for (const layerrow &r : readlayout(readme(), &fault))
            fs::create_directories(root / "src" / r.folder);
        for (const auto &[path, text] : files) {
            // Creates the folders on the way to the file, including ones the table has no row for,
            // such as src/extra.
            fs::create_directories((root / "src" / path).parent_path());
            std::ofstream(root / "src" / path) << text;
        }
    }
    ~Plantedtree()
    {
        // With an error code remove_all reports a failed deletion instead of throwing, which would
        // end the program from inside a destructor.
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }
    fs::path root;
};

TEST(Layers, theSourceKeepsTheReadmesTable)
{
    std::string fault;
    const std::vector<layerrow> rows = readlayout(readme(), &fault);
    // Must stop the test here, since front() and back() of an empty vector are undefined.
    ASSERT_FALSE(rows.empty()) << fault;
    // The order of the rows matters, not just their presence: tools stands at the top and charset
    // at the bottom.
    EXPECT_EQ(rows.front().folder, "tools");
    EXPECT_EQ(rows.back().folder, "charset");
    const std::vector<std::string> faults = checklayers(ZENDRILL_SOURCE_DIR);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(Layers, aPlantedBreachIsNamedWithItsFileAndLine)
{
    // Included headers are planted too, with no includes of their own, so the only breach in a
    // case is the intended one.
    const std::string header = "#pragma once\n";
    // Line numbers in the expected messages count from 1 and include comments: in the model case
    // the screen include follows a comment and the file's own header, hence m.cpp:3.
    struct {
        const char *what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string fault;  // a part of the one message expected; empty: none
    } cases[] = {
        {"downward, a generated header and a picture tool's lettering are allowed",
         {{"screens/a/a.cpp", "#include \"model/m/m.h\"\n#include \"version.h\"\n"},
          {"model/m/m.h", header},
          {"tools/t.cpp", "#include \"ui/draw/d.h\"\n"},
          {"ui/draw/d.h", header}},
         ""},
        {"a model file including a screen",
         {{"model/m/m.cpp", "// the rules\n#include \"model/m/m.h\"\n#include \"screens/s/s.h\"\n"},
          {"model/m/m.h", header},
          {"screens/s/s.h", header}},
         "src/model/m/m.cpp:3: \"screens/s/s.h\" reaches up from model/ to screens/"},
        {"a header of src/ in angle brackets",
         {{"storage/s/s.cpp", "#include <cstdint>\n#include <ui/draw/d.h>\n"},
          {"ui/draw/d.h", header}},
         "src/storage/s/s.cpp:2: \"ui/draw/d.h\" reaches up from storage/ to ui/"},
        {"a tool using more of the user interface than the drawing",
         {{"tools/t.cpp", "  #  include \"ui/input/i.h\"\n"}, {"ui/input/i.h", header}},
         "src/tools/t.cpp:1: \"ui/input/i.h\": tools/ may not use ui/input/"},
        {"the report drawing on the screens' layer below the program",
         {{"report/r.cpp", "#include \"screens/s/s.h\"\n"}, {"screens/s/s.h", header}},
         "report/ may not use screens/s/"},
        {"two folders of one layer needing each other",
         {{"screens/a/a.cpp", "#include \"screens/b/b.h\"\n"},
          {"screens/b/b.h", header},
          {"screens/b/b.cpp", "#include \"screens/a/a.h\"\n"},
          {"screens/a/a.h", header}},
         "folders include each other: src/screens/a/a.cpp:1: \"screens/b/b.h\"; "
         "src/screens/b/b.cpp:1: \"screens/a/a.h\""},
        {"a folder the table does not name",
         {{"extra/x.cpp", "#include \"model/m/m.h\"\n"}, {"model/m/m.h", header}},
         "src/extra/: not in the README's layout table"},
        {"an include not rooted at src/",
         {{"model/m/m.cpp", "#include \"m.h\"\n"}, {"model/m/m.h", header}},
         "src/model/m/m.cpp:1: \"m.h\" is no file of src/"},
    };
    for (const auto &c : cases) {
        // Built anew for each case and removed at the end of the pass, also on continue, so no
        // case sees another's files.
        Plantedtree tree(c.files);
        ASSERT_FALSE(tree.root.empty());
        const std::vector<std::string> faults = checklayers(tree.root);
        // Needs its own branch because find("") matches at position 0 of every string and would
        // prove nothing.
        if (c.fault.empty()) {
            EXPECT_TRUE(faults.empty()) << c.what << "\n" << joined(faults);
            continue;
        }
        // Exactly one fault, so a breach reported twice or with side effects fails as well; it
        // also guards faults[0] below.
        ASSERT_EQ(faults.size(), 1u) << c.what << "\n" << joined(faults);
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.what << "\n" << faults[0];
    }
}

TEST(Layers, aReadmeWithoutTheTableIsAFault)
{
    std::string fault;
    EXPECT_TRUE(
        readlayout("# Zendrill\n\n## How the source is laid out\n\nText only.\n", &fault).empty());
    EXPECT_NE(fault.find("no layout table"), std::string::npos) << fault;
    // Here a table follows the heading but has only the columns Folder and Holds, so the message
    // must name the column that is lacking.
    EXPECT_TRUE(
        readlayout("## How the source is laid out\n\n| Folder | Holds |\n|---|---|\n", &fault)
            .empty());
    EXPECT_NE(fault.find("May use"), std::string::npos) << fault;
}

}  // namespace
