// Whole-file reads with limits: a small regular file is read; a missing one says so; a folder, an
// endless device, a pipe nobody writes to and a file past the limit are refused at once, with the
// reason, instead of being read until memory runs out (or waiting for good).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/TextFile.h"

using platform::TextFile;
namespace fs = std::filesystem;

TEST(TextFile, ReadsSmallRegularFilesAndRefusesEverythingElse) {
    const fs::path dir = fs::path(testing::TempDir()) / ("textfile-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "small.json") << "{\"a\": 1}";
    std::ofstream(dir / "at-the-limit") << std::string(64, 'x');
    std::ofstream(dir / "past-the-limit") << std::string(65, 'x');
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);

    using Status = TextFile::Read::Status;
    struct Case {
        std::string path;
        Status status;
        const char* problem;
    };
    const Case cases[] = {
        {(dir / "small.json").string(), Status::Ok, ""},
        {(dir / "at-the-limit").string(), Status::Ok, ""},
        {(dir / "past-the-limit").string(), Status::Refused, "is larger than 64 bytes"},
        {(dir / "missing.json").string(), Status::Missing, "cannot be read: no such file"},
        {(dir / "folder").string(), Status::Refused, "is a folder, not a file"},
        {(dir / "pipe").string(), Status::Refused, "is not a regular file"},
        {"/dev/zero", Status::Refused, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const TextFile::Read read = TextFile::read(c.path, 64);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.problem(), c.problem);
        if (c.status != Status::Ok) {
            EXPECT_TRUE(read.text.empty());
        }
    }
    EXPECT_EQ(TextFile::read((dir / "small.json").string()).text, "{\"a\": 1}");
    // The game's own limit is a few megabytes: far beyond any file it writes or ships.
    EXPECT_EQ(TextFile::kMostBytes, 4u << 20);
    fs::remove_all(dir);
}
