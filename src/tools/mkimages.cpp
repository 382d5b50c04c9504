// mkimages: converts the picture sources in assets/ (text grids, one hex digit per pixel giving
// its palette index) into one C++ file that holds every picture in the stored-image layout.
//
//   mkimages -o pictures.cpp assets/button1.pic assets/button2.pic ...
//
// The picture is named after its file (button1.pic defines `button1`). In a source, lines that
// start with '#' are comments and blank lines around the grid are ignored; every other line is
// one pixel row, top row first, and all rows have the same width. On any fault the tool names the
// file and line, writes nothing and exits 1.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "storage/files/atomicfile.h"

namespace {

// One picture read from its source: name and palette indices, row by row.
struct picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height indices, row-major
};

// The largest side the layout can hold (it stores side - 1 in 16 bits) that makes sense here.
constexpr int maxside = 4096;

bool isidentifier(const std::string &s)
{
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

// The palette index of a grid character, or -1 for a character that is not a hex digit.
int indexof(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The file name without folders and extension.
std::string stemof(const std::string &path)
{
    std::string base = path.substr(path.find_last_of('/') + 1);
    return base.substr(0, base.find('.'));
}

// Reads one source; on a fault prints "file:line: message" and returns false.
bool readpicture(const std::string &path, picture &pic)
{
    auto fail = [&](int lineno, const std::string &msg) {
        std::cerr << path;
        if (lineno > 0) std::cerr << ':' << lineno;
        std::cerr << ": " << msg << '\n';
        return false;
    };
    pic.name = stemof(path);
    if (!isidentifier(pic.name)) return fail(0, "file name is not a usable picture name");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(0, "cannot open");
    std::string row;
    int lineno = 0, blankline = 0;  // blankline: the first blank line after the grid began
    while (std::getline(in, row)) {
        ++lineno;
        while (!row.empty() && (row.back() == '\r' || row.back() == ' ' || row.back() == '\t'))
            row.pop_back();
        if (!row.empty() && row[0] == '#') continue;
        if (row.empty()) {
            // Blank lines may stand before and after the grid, not inside it.
            if (pic.height > 0 && blankline == 0) blankline = lineno;
            continue;
        }
        if (blankline != 0) return fail(blankline, "blank line inside the grid");
        if (pic.height == 0) pic.width = static_cast<int>(row.size());
        if (static_cast<int>(row.size()) != pic.width)
            return fail(lineno, "row is " + std::to_string(row.size()) +
                                    " pixels wide, the first row " + std::to_string(pic.width));
        for (size_t x = 0; x < row.size(); ++x) {
            int idx = indexof(row[x]);
            if (idx < 0)
                return fail(lineno, "column " + std::to_string(x + 1) + ": '" +
                                        std::string(1, row[x]) + "' is not a colour (0-9, a-f)");
            pic.pixels.push_back(static_cast<uint8_t>(idx));
        }
        ++pic.height;
        if (pic.width > maxside || pic.height > maxside) return fail(lineno, "picture too large");
    }
    if (pic.height == 0) return fail(0, "no pixel rows");
    return true;
}

// The stored-image layout: width - 1, height - 1 (16-bit little-endian), then per row the four
// bit planes of colour bits 3, 2, 1, 0, each ceil(width / 8) bytes with the leftmost pixel in
// the top bit, and two zero bytes at the end.
std::vector<uint8_t> storedform(const picture &pic)
{
    const int planebytes = (pic.width + 7) / 8;
    std::vector<uint8_t> out;
    out.reserve(4 + static_cast<size_t>(pic.height) * 4 * planebytes + 2);
    auto put16 = [&](int v) {
        out.push_back(static_cast<uint8_t>(v & 0xff));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
    };
    put16(pic.width - 1);
    put16(pic.height - 1);
    for (int y = 0; y < pic.height; ++y)
        for (int bit = 3; bit >= 0; --bit)
            for (int b = 0; b < planebytes; ++b) {
                uint8_t byte = 0;
                for (int i = 0; i < 8; ++i) {
                    int x = b * 8 + i;
                    if (x < pic.width &&
                        (pic.pixels[static_cast<size_t>(y) * pic.width + x] >> bit & 1))
                        byte |= static_cast<uint8_t>(0x80 >> i);
                }
                out.push_back(byte);
            }
    put16(0);
    return out;
}

std::string generate(const std::vector<picture> &pics)
{
    std::ostringstream os;
    os << "// Generated by mkimages from the sources in assets/; edit those, not this file.\n"
          "#include \"ui/draw/picturelist.h\"\n#include \"ui/draw/icons.h\"\n\n";
    for (const picture &pic : pics) {
        std::vector<uint8_t> bytes = storedform(pic);
        os << "// " << pic.name << ": " << pic.width << "x" << pic.height << "\n"
           << "extern const uint8_t " << pic.name << "[" << bytes.size() << "];\n"
           << "const uint8_t " << pic.name << "[" << bytes.size() << "] = {";
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (i % 24 == 0) os << "\n   ";
            os << ' ' << static_cast<int>(bytes[i]) << ',';
        }
        os << "\n};\n\n";
    }
    os << "const storedpicture picturelist[] = {\n";
    for (const picture &pic : pics)
        os << "    {\"" << pic.name << "\", " << pic.name << ", sizeof " << pic.name << "},\n";
    os << "};\nconst int16_t picturecount = " << pics.size() << ";\n";
    return os.str();
}

int usage()
{
    std::cerr << "usage: mkimages -o OUTPUT.cpp PICTURE.pic...\n";
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string outpath;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            outpath = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else
            inputs.push_back(arg);
    }
    if (outpath.empty() || inputs.empty()) return usage();

    std::vector<picture> pics;
    std::set<std::string> names;
    for (const std::string &path : inputs) {
        picture pic;
        if (!readpicture(path, pic)) return 1;
        if (!names.insert(pic.name).second) {
            std::cerr << path << ": a second picture named " << pic.name << '\n';
            return 1;
        }
        pics.push_back(std::move(pic));
    }

    // Written in one step, so a failed run never leaves half a file that the build would take
    // as up to date.
    if (!writefile(outpath, generate(pics))) {
        std::cerr << outpath << ": cannot write\n";
        return 1;
    }
    return 0;
}
