// The layer rule of the source tree, read from the README's layout table and checked against
// every #include "..." under src/.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// One row of the layout table: a folder of src/ and the folders it may include from.
struct layerrow {
    std::string folder;             // "screens", "ui", ...
    std::vector<std::string> uses;  // "storage", "ui/draw", ...
};

// The rows of the table under "## How the source is laid out" in `readme`, top to bottom.
// Empty, with `fault` set, when no such table with Folder and May use columns is there.
std::vector<layerrow> readlayout(const std::string &readme, std::string *fault);

// Every breach of the rule in the tree at `root` (its README.md and src/), one message each,
// naming the file and line: an include that reaches a layer above its own or a folder outside
// its row's list, or is no file of src/ nor a generated header; a folder of src/ missing from
// the table or a row without its folder; every circle of folders that include each other.
// Empty when the tree keeps the rule.
std::vector<std::string> checklayers(const std::filesystem::path &root);
