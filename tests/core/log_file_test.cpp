// The log as outside text meets it: every entry is one line with its control
// characters escaped, and the file rotates instead of growing without end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "support/test_folder.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

TEST(EscapeControls, ControlBytesAndBrokenUtf8BecomeEscapes) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain text 42", "plain text 42"},
      {"two\nlines", "two\\nlines"},
      {"cr\r and tab\t", "cr\\r and tab\\t"},
      {"\x1b[31mred\x1b[0m", "\\x1B[31mred\\x1B[0m"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"bell\x07 del\x7f", "bell\\x07 del\\x7F"},
      {"C1 \xc2\x9b" "csi", "C1 \\xC2\\x9Bcsi"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97"},  // UTF-8 stays
      {"\xef\xbf\xbd", "\xef\xbf\xbd"},                 // a real U+FFFD stays
      {"lone \xff and \xc3", "lone \\xFF and \\xC3"},  // not UTF-8
      {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
      {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(escapeControls(c.in), c.out);
  }
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = bl::test::freshTestFolder("bl-log");
    Log::setQuiet(true);
  }
  void TearDown() override {
    Log::closeFile();
    Log::setQuiet(false);
    fs::remove_all(dir_);
  }
  std::string path() const { return (dir_ / "brisklane.log").string(); }
  static std::vector<std::string> lines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  fs::path dir_;
};

// A server's answer with a line break of its own cannot write a line that
// looks like the game's.
TEST_F(LogFile, AnEntryIsOneLineWhateverItHolds) {
  ASSERT_TRUE(Log::openFile(path()));
  logDiag("ads switch answer: {}\n[    1.000] error   forged\r\x1b]0;title\x07");
  logInfo("next");
  Log::closeFile();
  auto got = lines(path());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(got[0].find("ads switch answer: {}\\n[    1.000] error   forged\\r\\x1B]0;title\\x07"),
            std::string::npos)
      << got[0];
  EXPECT_NE(got[1].find("info    next"), std::string::npos);
}

TEST_F(LogFile, TheFileRotatesAtItsSizeKeepingOneOldFile) {
  ASSERT_TRUE(Log::openFile(path()));
  const std::string entry(1000, 'x');
  const long entries = 3 * Log::kRotateBytes / 1000;  // three files' worth
  for (long i = 0; i < entries; ++i) logInfo(i, " ", entry);
  logInfo("the last entry");
  Log::closeFile();
  ASSERT_TRUE(fs::exists(path() + ".1"));
  EXPECT_FALSE(fs::exists(path() + ".2"));
  EXPECT_LE(fs::file_size(path()), static_cast<uintmax_t>(Log::kRotateBytes));
  EXPECT_LE(fs::file_size(path() + ".1"), static_cast<uintmax_t>(Log::kRotateBytes + 1100));
  EXPECT_GE(fs::file_size(path() + ".1"), static_cast<uintmax_t>(Log::kRotateBytes));
  auto now = lines(path());
  ASSERT_FALSE(now.empty());
  EXPECT_NE(now.back().find("the last entry"), std::string::npos);
  // The old file ends where the new one starts: no entry is lost at the turn.
  auto old = lines(path() + ".1");
  long lastOld = std::stol(old.back().substr(old.back().find("info    ") + 8));
  long firstNew = std::stol(now.front().substr(now.front().find("info    ") + 8));
  EXPECT_EQ(firstNew, lastOld + 1);
}

TEST_F(LogFile, AFileAlreadyPastItsSizeRotatesWhenOpened) {
  { std::ofstream(path()) << std::string(Log::kRotateBytes + 10, 'y') << "\n"; }
  ASSERT_TRUE(Log::openFile(path()));
  logInfo("fresh");
  Log::closeFile();
  EXPECT_EQ(fs::file_size(path() + ".1"), static_cast<uintmax_t>(Log::kRotateBytes + 11));
  ASSERT_EQ(lines(path()).size(), 1u);
}

// A second copy of the game on the same folder rotated the file under us: our
// entries then join its fresh file rather than pushing that aside at once.
TEST_F(LogFile, AFileRotatedByAnotherCopyIsJoined) {
  ASSERT_TRUE(Log::openFile(path()));
  logInfo("mine before");
  fs::rename(path(), path() + ".1");
  { std::ofstream(path()) << "theirs\n"; }
  const std::string entry(1000, 'z');
  for (long i = 0; i < Log::kRotateBytes / 1000; ++i) logInfo(entry);
  logInfo("mine after");
  Log::closeFile();
  auto now = lines(path());
  ASSERT_FALSE(now.empty());
  EXPECT_EQ(now.front(), "theirs");
  EXPECT_NE(now.back().find("mine after"), std::string::npos);
}

}  // namespace
}  // namespace bl
