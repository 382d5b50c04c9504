// Fuzz target for the class report's folder walk: the input becomes the session files of a
// scratch folder, which the report reads and turns into its page and its table. Each file is
// either a student or listed as damaged, never both, never twice, and the page and the table
// are made without fault.
//
// Input: records of one byte n (n % 23 the session number, 0 leaves a record unused), a 16-bit
// little-endian length and that many bytes of the file STUn.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "report/report.h"
#include "storage/files/atomicfile.h"
#include "storage/sessions/sessionfile.h"

namespace {

// The scratch folder, made once per fuzzing process.
const std::string &scratch()
{
    static const std::string folder = [] {
        std::string t = (std::filesystem::temp_directory_path() / "zendrill-fuzz-XXXXXX").string();
        if (mkdtemp(t.data()) == nullptr) std::abort();
        return t;
    }();
    return folder;
}

void check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &folder = scratch();
    std::set<int16_t> written;
    for (int16_t n = 1; n <= maxsessions; ++n) {
        char name[namebytes];
        sessionname(n, name);
        unlink((folder + "/" + name).c_str());
    }
    size_t at = 0;
    while (at + 3 <= size) {
        const int16_t n = static_cast<int16_t>(data[at] % 23);
        size_t len = data[at + 1] | (data[at + 2] << 8);
        at += 3;
        len = std::min(len, size - at);
        if (n != 0) {
            char name[namebytes];
            sessionname(n, name);
            check(writeatomic(folder + "/" + name, data + at, len) == 1);
            written.insert(n);
        }
        at += len;
    }
    const reportfolder f = readreportfolder(folder);
    std::set<int16_t> seen;
    for (const reportstudent &s : f.students) {
        check(s.history.size() == historycapacity);
        check(seen.insert(s.number).second);
    }
    for (int16_t n : f.damaged) check(seen.insert(n).second);
    check(seen == written);
    {
        const bool havenouns = false;
        const std::vector<lessongroup> lessons = reportlessons(havenouns);
        const std::string page = reporthtml(f, lessons, havenouns, folder);
        check(page.find("</html>") != std::string::npos);
        reportcsv(f, lessons, havenouns);
    }
    return 0;
}
