// The store over a real file: saving, damaged files kept aside, failed writes.
#include "platform/store/file_medium.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "tests/store/store_folder.h"

namespace gloop {
namespace {

using testing_support::StoreFolder;

struct FileStore {
  std::string path;
  std::vector<std::string> log;
  std::unique_ptr<ProgressStore> open() {
    auto store = std::make_unique<ProgressStore>(std::make_unique<FileMedium>(path));
    store->onLog = [this](std::string_view line) { log.emplace_back(line); };
    return store;
  }
};

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileMedium, SavesInAFolderItMakesAndLeavesNoTempFiles) {
  StoreFolder dir;
  FileStore f{dir.file("gloop/deeper/progress.txt"), {}};
  {
    auto store = f.open();
    EXPECT_FALSE(store->has("level"));
    store->set("level", 2);
    store->set("level", 3);
    store->set("rated", 1);
  }
  auto store = f.open();
  EXPECT_EQ(store->get("level"), 3);
  EXPECT_EQ(store->get("rated"), 1);
  EXPECT_TRUE(f.log.empty());
  EXPECT_EQ(namesIn(dir.path() / "gloop/deeper"),
            (std::vector<std::string>{"progress.txt", "progress.txt.lock"}));
  EXPECT_TRUE(StoreFolder::slurp(f.path).starts_with("gloop-progress 1\n"));
}

struct Damage {
  const char* name;
  std::string (*apply)(const std::string&);
  int32_t levelAfter;  // what still reads of the saved 4 (0: nothing)
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsKeptAsideOnceAndWhatStillReadsPlaysOn) {
  StoreFolder dir;
  FileStore f{dir.file("progress.txt"), {}};
  f.open()->set("level", 4);
  const std::string damaged = GetParam().apply(StoreFolder::slurp(f.path));
  StoreFolder::spit(f.path, damaged);

  auto store = f.open();
  EXPECT_EQ(store->get("level"), GetParam().levelAfter);
  ASSERT_EQ(f.log.size(), 1u);
  const std::string aside = f.path + ".damaged-1";
  EXPECT_NE(f.log[0].find(f.path + " is damaged"), std::string::npos) << f.log[0];
  EXPECT_NE(f.log[0].find("kept it as " + aside), std::string::npos) << f.log[0];
  EXPECT_EQ(StoreFolder::slurp(aside), damaged);

  // What still reads is written back at once, so the next start finds nothing to keep aside.
  EXPECT_EQ(f.open()->get("level"), GetParam().levelAfter);
  EXPECT_EQ(f.log.size(), 1u) << f.log.back();
  store->set("rated", 1);
  EXPECT_EQ(f.open()->get("rated"), 1);
  EXPECT_EQ(StoreFolder::slurp(aside), damaged);
  EXPECT_FALSE(std::filesystem::exists(f.path + ".damaged-2"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFile,
    ::testing::Values(
        Damage{"Truncated", [](const std::string& saved) { return saved.substr(0, saved.size() / 3); }, 0},
        Damage{"CheckLineCut", [](const std::string& saved) { return saved.substr(0, saved.size() - 5); }, 4},
        Damage{"FlippedByte",
               [](const std::string& saved) {
                 std::string d = saved;
                 d[d.find("level 4") + 6] = '9';
                 return d;
               },
               9},
        Damage{"ForeignText", [](const std::string&) { return std::string("<html>not ours</html>\n"); }, 0},
        Damage{"Empty", [](const std::string&) { return std::string(); }, 0},
        Damage{"Binary", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\0\0", 10); }, 0}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

TEST(FileMedium, LaterDamageNeverOverwritesAnEarlierKeptCopy) {
  StoreFolder dir;
  FileStore f{dir.file("progress.txt"), {}};
  StoreFolder::spit(f.path, "first broken\n");
  f.open()->set("level", 2);
  StoreFolder::spit(f.path, "second broken\n");
  EXPECT_FALSE(f.open()->has("level"));
  EXPECT_EQ(StoreFolder::slurp(f.path + ".damaged-1"), "first broken\n");
  EXPECT_EQ(StoreFolder::slurp(f.path + ".damaged-2"), "second broken\n");
  EXPECT_NE(f.log.back().find(".damaged-2"), std::string::npos);
}

TEST(FileMedium, FailedWriteKeepsTheValueInMemoryAndLogs) {
  StoreFolder dir;
  // A folder that can never be made: its parent is a plain file.
  StoreFolder::spit(dir.file("plainfile"), "x");
  FileStore f{dir.file("plainfile/gloop/progress.txt"), {}};
  auto store = f.open();
  store->set("level", 3);
  EXPECT_EQ(store->get("level"), 3);
  ASSERT_EQ(f.log.size(), 1u);
  EXPECT_NE(f.log[0].find("could not save \"level\" to " + f.path), std::string::npos) << f.log[0];
  EXPECT_NE(f.log[0].find("in memory"), std::string::npos);
}

TEST(FileMedium, ReadOnlyFolderKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  StoreFolder dir;
  FileStore f{dir.file("progress.txt"), {}};
  f.open()->set("level", 2);
  std::filesystem::permissions(dir.path(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  auto store = f.open();
  store->set("level", 3);
  EXPECT_EQ(store->get("level"), 3);
  EXPECT_EQ(f.log.size(), 1u);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(f.open()->get("level"), 2);
}

TEST(FileMedium, UnreadableFileIsNotTakenForAFirstRun) {
  StoreFolder dir;
  // A folder where the file should be: reading fails, and nothing may replace it.
  std::filesystem::create_directory(dir.file("progress.txt"));
  FileStore f{dir.file("progress.txt"), {}};
  auto store = f.open();
  store->set("level", 2);
  EXPECT_EQ(store->get("level"), 2);
  ASSERT_EQ(f.log.size(), 2u);
  EXPECT_NE(f.log[0].find("cannot read " + f.path), std::string::npos) << f.log[0];
  EXPECT_NE(f.log[1].find("could not save"), std::string::npos) << f.log[1];
  EXPECT_TRUE(std::filesystem::is_directory(f.path));
}

TEST(FileMedium, UserDataPathFollowsXdg) {
  const char* oldXdg = getenv("XDG_DATA_HOME");
  const char* oldHome = getenv("HOME");
  std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";

  setenv("XDG_DATA_HOME", "/data/me", 1);
  setenv("HOME", "/home/me", 1);
  EXPECT_EQ(FileMedium::userDataPath(), "/data/me/gloop/progress.txt");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(FileMedium::userDataPath(), "/home/me/.local/share/gloop/progress.txt");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(FileMedium::userDataPath("other.txt"), "/home/me/.local/share/gloop/other.txt");
  unsetenv("HOME");
  EXPECT_EQ(FileMedium::userDataPath(), std::nullopt);

  if (oldXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
  if (oldHome) setenv("HOME", keepHome.c_str(), 1);
}

}  // namespace
}  // namespace gloop
