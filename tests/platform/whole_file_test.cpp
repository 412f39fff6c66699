// Files read in one go: every byte as it is on disk (NULs, CRLF, a length past
// the chunk size), files that report no size, and the two kinds of failure.
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace gloop {
namespace {

struct WholeFile : ::testing::Test {
  // Each case its own folder: ctest runs the cases side by side.
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                              ("whole_file_" + std::to_string(getpid()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  }
};

TEST_F(WholeFile, GivesEveryByteAsOnDisk) {
  std::string big(200000, 'x');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
  const std::string cases[] = {"", "{\"a\": 1}\r\n", std::string("a\0b\r\n\x1a\xff", 7), big};
  for (const auto& bytes : cases) {
    auto text = readWholeFile(write("f.json", bytes));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, bytes) << bytes.size() << " bytes";
  }
}

TEST_F(WholeFile, ReadsAFileThatReportsNoSize) {
  // /proc files say they are empty and hold text all the same.
  std::ifstream direct("/proc/self/cmdline", std::ios::binary);
  if (!direct) GTEST_SKIP() << "no /proc here";
  auto text = readWholeFile("/proc/self/cmdline");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("test_platform"), std::string::npos) << *text;
}

TEST_F(WholeFile, TellsMissingFromUnreadable) {
  EXPECT_FALSE(readWholeFile(dir / "missing.json").has_value());
  std::filesystem::create_directories(dir / "folder.json");
  try {
    // Never taken for an empty file: either it does not open or its read fails.
    EXPECT_FALSE(readWholeFile(dir / "folder.json").has_value());
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("folder.json"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace gloop
