// The layer check: the README's layout table parsed, then every quoted include of src/ placed
// in the table and the folder graph searched for circles.
#include "layout/layers.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Headers the build writes (build/generated/); each may be included wherever it is used.
const std::set<std::string> generated = {"version.h"};

// A file that cannot be opened gives an empty string, which readlayout then reports as having no
// table.
std::string readtext(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The cells of a table row "| a | b |", trimmed.
std::vector<std::string> cells(const std::string &line)
{
    std::vector<std::string> out;
    std::string cell;
    // Starts at 1 to skip the leading bar. A cell is stored only when its closing bar comes, so
    // text after the last bar is dropped.
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] != '|') {
            cell += line[i];
            continue;
        }
        const size_t a = cell.find_first_not_of(' ');
        const size_t b = cell.find_last_not_of(' ');
        // A blank cell is kept as "", so the cells after it keep their column numbers.
        out.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
        cell.clear();
    }
    return out;
}

// The `quoted` names of a cell, without a trailing slash.
std::vector<std::string> quoted(const std::string &cell)
{
    std::vector<std::string> out;
    static const std::regex name("`([^`]+)`");
    for (std::sregex_iterator i(cell.begin(), cell.end(), name), e; i != e; ++i) {
        std::string n = (*i)[1];
        while (!n.empty() && n.back() == '/') n.pop_back();
        out.push_back(n);
    }
    return out;
}

// True when `path` ("ui/draw/letter.h" or the folder "ui/draw") lies in folder `folder`.
bool within(const std::string &path, const std::string &folder)
{
    // The added slash makes the match stop at a folder's end: "ui" holds "ui/draw/letter.h" but
    // not "uikit/a.h".
    return path == folder || path.rfind(folder + "/", 0) == 0;
}

// The row of the table that holds `path`, or -1.
int rowof(const std::vector<layerrow> &rows, const std::string &path)
{
    // The first matching row wins: with "ui" listed above "ui/draw", the file ui/draw/letter.h
    // belongs to "ui".
    for (size_t i = 0; i < rows.size(); ++i)
        if (within(path, rows[i].folder)) return int(i);
    return -1;
}

std::string folderof(const std::string &file)
{
    // A file directly in src/ has no slash and gets the folder "".
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? "" : file.substr(0, slash);
}

struct include {
    std::string file;  // relative to src/
    int line;
    std::string target;
};

std::vector<include> includesof(const fs::path &src)
{
    std::vector<include> out;
    // Only blanks may stand before the '#', so an include behind // is not matched.
    static const std::regex quotedinclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    // A header of src/ named in angle brackets is held to the rule all the same.
    static const std::regex angledinclude(R"re(^\s*#\s*include\s*<([^>]+)>)re");
    std::vector<fs::path> files;
    for (const auto &e : fs::recursive_directory_iterator(src)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
    }
    // Directory iteration has no fixed order; sorting keeps the messages, and the include that
    // stands for each folder pair, the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto &p : files) {
        std::ifstream in(p);
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            const std::string file = fs::relative(p, src).generic_string();
            // A quoted target is recorded whether or not it exists, for checklayers to judge. An
            // angled one counts only when src/ holds that file, which leaves out <vector> and the
            // like.
            if (std::regex_search(text, m, quotedinclude))
                out.push_back({file, n, m[1]});
            else if (std::regex_search(text, m, angledinclude) &&
                     fs::is_regular_file(src / m[1].str()))
                out.push_back({file, n, m[1]});
        }
    }
    return out;
}

std::string where(const include &i)
{
    return "src/" + i.file + ":" + std::to_string(i.line) + ": \"" + i.target + "\"";
}

// One circle of the folder graph through `start`, as the includes that make it, or none.
std::vector<include> circlefrom(const std::string &start,
                                const std::map<std::string, std::map<std::string, include>> &edges)
{
    // Breadth first from start's neighbours back to start: the shortest circle.
    std::map<std::string, include> via;
    // `via` holds, for each folder reached, the include that reached it first. `start` is not
    // entered beforehand, so finding it there means a circle has closed.
    std::vector<std::string> queue;
    for (const auto &[to, inc] : edges.at(start)) {
        if (via.count(to)) continue;
        via.emplace(to, inc);
        queue.push_back(to);
    }
    // Walks by index because the loop appends to the queue, which may move its elements.
    for (size_t q = 0; q < queue.size() && !via.count(start); ++q) {
        const auto from = edges.find(queue[q]);
        // A folder that includes from no other folder has no entry in `edges`, so the search ends
        // there.
        if (from == edges.end()) continue;
        for (const auto &[to, inc] : from->second) {
            if (via.count(to)) continue;
            via.emplace(to, inc);
            queue.push_back(to);
        }
    }
    if (!via.count(start)) return {};
    std::vector<include> path;
    std::string at = start;
    // Goes backwards from the include that enters `start`. For a -> b -> a, seen from a, it takes
    // b's include of a, then a's include of b; the reversal below puts a's include first.
    do {
        const include &step = via.at(at);
        path.push_back(step);
        at = folderof(step.file);
    } while (at != start && path.size() <= via.size());
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

std::vector<layerrow> readlayout(const std::string &readme, std::string *fault)
{
    std::istringstream in(readme);
    std::string line;
    bool insection = false, found = false;
    while (!found && std::getline(in, line)) {
        // Each "## " heading opens or closes the section, so a table under another heading is
        // passed over. A "### " heading does not match and leaves the section open.
        if (line.rfind("## ", 0) == 0) insection = line == "## How the source is laid out";
        // The loop tests `found` before reading again, so `line` still holds the header row
        // afterwards.
        found = insection && line.rfind("|", 0) == 0;
    }
    if (!found) {
        *fault = "README.md: no layout table under \"## How the source is laid out\"";
        return {};
    }
    const std::vector<std::string> head = cells(line);
    // Columns are found by their titles, so they may be reordered or others added beside them.
    const auto folder = std::find(head.begin(), head.end(), "Folder");
    const auto uses = std::find(head.begin(), head.end(), "May use");
    if (folder == head.end() || uses == head.end()) {
        *fault = "README.md: the layout table has no \"Folder\" or no \"May use\" column";
        return {};
    }
    // The separator row has to be consumed here; the loop below would reject it as a row that
    // names no folder.
    std::getline(in, line);  // |---|---|
    std::vector<layerrow> rows;
    // The first line that does not begin with a bar ends the table.
    while (std::getline(in, line) && line.rfind("|", 0) == 0) {
        const std::vector<std::string> c = cells(line);
        const size_t f = size_t(folder - head.begin()), u = size_t(uses - head.begin());
        const std::vector<std::string> names =
            f < c.size() ? quoted(c[f]) : std::vector<std::string>{};
        // The Folder cell must hold exactly one backquoted name; one row with none or two makes
        // the whole table refused.
        if (names.size() != 1) {
            *fault = "README.md: a layout row names no single folder: " + line;
            return {};
        }
        // A row without a May use cell gets an empty list and may include only from its own row.
        rows.push_back({names[0], u < c.size() ? quoted(c[u]) : std::vector<std::string>{}});
    }
    return rows;
}

std::vector<std::string> checklayers(const fs::path &root)
{
    std::vector<std::string> faults;
    std::string fault;
    const std::vector<layerrow> rows = readlayout(readtext(root / "README.md"), &fault);
    if (rows.empty()) return {fault};
    const fs::path src = root / "src";

    // The table and the tree name the same folders.
    std::set<std::string> seen;
    for (const auto &e : fs::directory_iterator(src))
        if (e.is_directory()) seen.insert(e.path().filename().string());
    // Only the top folders of src/ are looked up, and a row "ui/draw" alone does not cover "ui".
    for (const auto &s : seen)
        if (rowof(rows, s) < 0)
            faults.push_back("src/" + s + "/: not in the README's layout table");
    for (const auto &r : rows)
        if (!fs::is_directory(src / r.folder))
            faults.push_back("README.md: the layout table names " + r.folder + "/, not in src/");

    // From folder, to folder, and one include that shows the link; emplace keeps the first one
    // met.
    std::map<std::string, std::map<std::string, include>> edges;
    for (const include &i : includesof(src)) {
        if (!fs::exists(src / i.target)) {
            if (!generated.count(i.target))
                faults.push_back(where(i) + " is no file of src/ (includes start at src/)");
            // Generated headers leave here too, so they take no part in the layer and circle
            // checks.
            continue;
        }
        const int from = rowof(rows, i.file), to = rowof(rows, i.target);
        if (from < 0 || to < 0) continue;  // a folder missing from the table, named above
        const std::string ff = folderof(i.file), tf = folderof(i.target);
        // Links join the files' own folders, not table rows, and are recorded before the row
        // checks. A circle between ui/panel and ui/draw is thus found even when one row "ui" holds
        // both.
        if (ff != tf) edges[ff].emplace(tf, i);
        if (from == to) continue;
        // Rows run from the top layer down, so a smaller index is a higher layer: with screens at
        // 0 and ui at 1, ui/ including from screens/ reaches up. It then skips the list check,
        // giving one message per include.
        if (to < from) {
            faults.push_back(where(i) + " reaches up from " + rows[from].folder + "/ to " +
                             rows[to].folder + "/");
            continue;
        }
        // An entry admits everything beneath it: "ui" allows ui/draw/letter.h, while "ui/draw"
        // does not allow ui/panel/panel.h.
        const auto &uses = rows[from].uses;
        if (std::none_of(uses.begin(), uses.end(),
                         [&](const std::string &u) { return within(i.target, u); }))
            faults.push_back(where(i) + ": " + rows[from].folder + "/ may not use " + tf + "/");
    }

    // Each circle once, named from its smallest folder.
    std::set<std::set<std::string>> circles;
    for (const auto &[start, out] : edges) {
        const std::vector<include> circle = circlefrom(start, edges);
        if (circle.empty()) continue;
        std::set<std::string> members;
        for (const include &i : circle) members.insert(folderof(i.file));
        // A circle of a and b is found from a and again from b; both give the same set of folders,
        // so the second is skipped.
        if (!circles.insert(members).second) continue;
        std::string text = "folders include each other:";
        for (const include &i : circle) text += " " + where(i) + ";";
        // Drops the semicolon after the last include.
        text.pop_back();
        faults.push_back(text);
    }
    return faults;
}
