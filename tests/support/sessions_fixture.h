// Shared set-up of the session tests: a fresh program working in a fresh temporary folder, the
// cheapest password hash, and helpers that make and read session files directly.
#pragma once

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "storage/sessions/sessionfile.h"
#include "storage/sessions/verifier.h"
#include "support/fixtures.h"

// The working folder refuses new files for as long as this lives, for root as well: root
// passes permission checks only while its file-system user is root.
struct readonlyfolder {
    readonlyfolder()
    {
        chmod(".", 0555);
        if (geteuid() == 0) setfsuid(65534);
    }
    ~readonlyfolder()
    {
        if (geteuid() == 0) setfsuid(0);
        chmod(".", 0755);
    }
};

class SessionsFolder : public ::testing::Test {
   protected:
    void SetUp() override
    {
        freshprogram();
        setpwcost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
        std::string tmpl = (std::filesystem::temp_directory_path() / "zendrill-sessions-XXXXXX");
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back(0);
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        folder = buf.data();
        home = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }

    void TearDown() override
    {
        // The shared listener saves a failing test's screen once we are back home.
        std::filesystem::current_path(home);
        std::error_code ec;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(folder, ec);
    }

    // Writes STUn as the program would, with history bytes 1..1800 from `fill`.
    static void makesession(int16_t n, const char *fname, const char *lname, const char *clas,
                            const char *password, uint8_t (*fill)(int) = nullptr)
    {
        personaldata p;
        std::strncpy(p.fname, fname, sizeof p.fname - 1);
        std::strncpy(p.lname, lname, sizeof p.lname - 1);
        std::strncpy(p.clas, clas, sizeof p.clas - 1);
        ASSERT_TRUE(makeverifier(password, p.passw));
        for (int i = 1; i < historybytes && fill; ++i) p.data[i] = fill(i);
        ASSERT_TRUE(writesessionfile(n, sessionbytes(p)));
    }

    static std::string name(int16_t n) { return "STU" + std::to_string(n); }

    static std::vector<uint8_t> bytesof(const std::string &file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void writebytes(const std::string &file, const std::vector<uint8_t> &bytes)
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    static bool present(const std::string &file) { return std::filesystem::exists(file); }

    // The names in the folder, sorted, so a test can see that no stray file was left.
    static std::vector<std::string> listing()
    {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator("."))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;
    std::filesystem::path home;
};
