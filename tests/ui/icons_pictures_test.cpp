// The pictures as linked in: their sizes and stored lengths, the icon numbers, and the
// converter that turns the text grids of assets/ into the stored-image layout.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ui/draw/icons.h"
#include "ui/draw/picturelist.h"

namespace {

struct sized {
    const char *name;
    const uint8_t *image;
    int16_t width, height;
    // Four header bytes, then four colour planes of width / 8 bytes for each row, then two closing
    // zeros: 24 x 24 gives 4 + 4 * 3 * 24 + 2 = 294, and 80 x 13 gives 4 + 4 * 10 * 13 + 2 = 526.
    int32_t bytes;
};

// Names must match those in picturelist and stay distinct, since the size test looks entries up by
// name and compares the counts. A picture added to one table has to be added to the other.
const sized everypicture[] = {
    {"button1", button1, 56, 56, 1574},     {"button2", button2, 56, 56, 1574},
    {"button3", button3, 56, 56, 1574},     {"button4a", button4a, 56, 56, 1574},
    {"button4b", button4b, 56, 56, 1574},   {"button4c", button4c, 56, 56, 1574},
    {"button8", button8, 56, 56, 1574},     {"button9", button9, 56, 56, 1574},
    {"button10a", button10a, 56, 56, 1574}, {"button10b", button10b, 56, 56, 1574},
    {"buttonup", buttonup, 24, 24, 294},    {"buttondn", buttondn, 24, 24, 294},
    {"buttondu", buttondu, 24, 24, 294},    {"buttondd", buttondd, 24, 24, 294},
    {"loadbutn", loadbutn, 24, 24, 294},    {"delbutn", delbutn, 24, 24, 294},
    {"quitbutn", quitbutn, 24, 24, 294},    {"buttonac", buttonac, 24, 24, 294},
    {"buttonde", buttonde, 24, 24, 294},    {"bkspace", bkspace, 72, 20, 726},
    {"bkspace2", bkspace2, 72, 20, 726},    {"enter", enter, 80, 13, 526},
    {"enter2", enter2, 80, 13, 526},        {"right2", right2, 64, 305, 9766},
};

// Compares the text of the names, not their pointers, and returns the first match, or null when
// the name is not in the list.
const storedpicture *listed(const char *name)
{
    for (int16_t i = 0; i < picturecount; i++)
        if (std::string(picturelist[i].name) == name) return &picturelist[i];
    return nullptr;
}

}  // namespace

TEST(IconsPictures, sizes_and_stored_lengths)
{
    for (const sized &p : everypicture) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(storedwidth(p.image), p.width);
        EXPECT_EQ(storedheight(p.image), p.height);
        const storedpicture *entry = listed(p.name);
        // Fatal, because entry is dereferenced next; a failure here ends the whole test, not just
        // this round of the loop.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->image, p.image);
        EXPECT_EQ(entry->length, p.bytes);
        EXPECT_EQ(storedlength(p.width, p.height), p.bytes);
        EXPECT_EQ(p.image[p.bytes - 2], 0);
        EXPECT_EQ(p.image[p.bytes - 1], 0);
    }
    // Each name above was found, so equal counts also rule out list entries that this table does
    // not know.
    EXPECT_EQ(picturecount, int16_t(std::size(everypicture)));
}

TEST(IconsPictures, icon_numbers)
{
    // The index is the icon number. The gauges run backwards, 4 to 6 being button4c, button4b and
    // button4a, while 0, 7 and 19 must give null.
    const uint8_t *const bynumber[] = {nullptr,   button1,   button2,  button3,  button4c,
                                       button4b,  button4a,  nullptr,  button8,  button9,
                                       button10a, button10b, buttonup, buttondn, buttondu,
                                       buttondd,  loadbutn,  delbutn,  quitbutn, nullptr};
    for (int16_t n = 0; n < int16_t(std::size(bynumber)); n++)
        EXPECT_EQ(iconimage(n), bynumber[n]) << n;
    // Numbers outside the table, up to both ends of int16_t, must give null too.
    for (int16_t n : {-1, -32768, 1000, 32767}) EXPECT_EQ(iconimage(n), nullptr) << n;
}

// ---- The converter ----------------------------------------------------------------------

namespace {

namespace fs = std::filesystem;

// A scratch folder of its own for each test, so tests running side by side never meet.
fs::path scratch()
{
    const auto *info = testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() / ("zendrill-mkimages-" + std::string(info->name()) +
                                                "-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run may have the same name; a stale
    // out.cpp in it would pass for fresh output.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct converted {
    // Exit code of the tool, or -1 when the command did not end normally.
    int status;
    std::string output;   // the generated file, empty when none was written
    std::string message;  // what the tool printed on stderr
};

std::string slurp(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

converted runmkimages(const fs::path &dir, const std::string &name, const std::string &grid)
{
    fs::path src = dir / (name + ".pic"), out = dir / "out.cpp", err = dir / "err.txt";
    // The temporary stream closes at the end of this statement, so the grid is on disk before the
    // tool starts. Binary mode keeps the \r\n endings as given.
    std::ofstream(src, std::ios::binary) << grid;
    std::string cmd = std::string("'") + ZENDRILL_BINARY_DIR + "/mkimages' -o '" + out.string() +
                      "' '" + src.string() + "' 2>'" + err.string() + "'";
    // Runs through the shell, hence the quotes around the paths; a tool that cannot be found
    // yields status 127, which neither test accepts.
    int rc = std::system(cmd.c_str());
    converted c{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, fs::exists(out) ? slurp(out) : "",
                slurp(err)};
    return c;
}

// The numbers of the array `name` in a generated file.
std::vector<int> bytesof(const std::string &generated, const std::string &name)
{
    std::vector<int> bytes;
    // The search starts at the first line beginning with the array type, and the bracket keeps a
    // longer name with the same start from matching. Without a match the result is empty.
    size_t at = generated.find("const uint8_t " + name + "[", generated.find("\nconst uint8_t"));
    if (at == std::string::npos) return bytes;
    at = generated.find('{', at);
    size_t end = generated.find('}', at);
    std::stringstream ss(generated.substr(at + 1, end - at - 1));
    std::string item;
    while (std::getline(ss, item, ',')) {
        // A comma after the last number leaves a piece of blanks only, on which stoi would throw.
        if (item.find_first_not_of(" \n") == std::string::npos) continue;
        // Reads decimal only: a number written as 0x80 would come out as 0.
        bytes.push_back(std::stoi(item));
    }
    return bytes;
}

}  // namespace

// A 10x2 grid worked out by hand: two bytes per plane, planes of colour bits 3, 2, 1, 0.
TEST(IconsPictures, converter_writes_the_stored_layout)
{
    fs::path dir = scratch();
    // Besides the pixels, this grid tries a comment, blank lines before and after the rows, \r\n
    // endings and a capital C.
    converted c =
        runmkimages(dir, "tiny", "# a comment line\r\n\nf1000000a0\r\n000000000C\r\n\n\n");
    ASSERT_EQ(c.status, 0) << c.message;
    // In row 0, f sets bit 0x80 in all four planes and 1 adds 0x40 to the last, giving 0xC0.
    // Colour a is binary 1010, so pixel 8 sets 0x80 in the second byte of planes 3 and 1.
    const std::vector<int> expected = {
        9,    0,    1,    0,                             // width - 1, height - 1
        0x80, 0x80, 0x80, 0x00, 0x80, 0x80, 0xC0, 0x00,  // row 0: f at 0, 1 at 1, a at 8
        0x00, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00,  // row 1: c at 9
        0,    0,                                         // closing zero bytes
    };
    EXPECT_EQ(bytesof(c.output, "tiny"), expected);
    EXPECT_NE(c.output.find("{\"tiny\", tiny, sizeof tiny}"), std::string::npos);
    fs::remove_all(dir);
}

TEST(IconsPictures, converter_refuses_bad_grids)
{
    // Rows and columns in the messages count from 1. The last grid is valid, but its name starts
    // with a digit and so cannot name a C++ array.
    struct badgrid {
        const char *name, *grid, *message;
    } cases[] = {
        {"ragged", "0123\n012\n", "ragged.pic:2: row is 3 pixels wide"},
        {"badchar", "0123\n01g3\n", "badchar.pic:2: column 3: 'g' is not a colour"},
        {"gap", "0123\n\n0123\n", "gap.pic:2: blank line inside the grid"},
        {"empty", "# nothing but a comment\n", "empty.pic: no pixel rows"},
        {"9lives", "0\n", "not a usable picture name"},
    };
    fs::path dir = scratch();
    for (const badgrid &b : cases) {
        SCOPED_TRACE(b.name);
        // The cases share one folder and out.cpp is not removed between them, so a file written by
        // one would also show up in those after it.
        converted c = runmkimages(dir, b.name, b.grid);
        EXPECT_EQ(c.status, 1);
        EXPECT_EQ(c.output, "");
        EXPECT_NE(c.message.find(b.message), std::string::npos) << c.message;
    }
    fs::remove_all(dir);
}
