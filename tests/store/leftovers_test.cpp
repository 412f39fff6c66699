// What earlier runs and strangers leave at the save path: temp files of killed
// saves, special files, and a long history of damaged copies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "platform/store/file_medium.h"
#include "tests/store/store_folder.h"

namespace gloop {
namespace {

using testing_support::StoreFolder;

std::unique_ptr<ProgressStore> openStore(const std::string& path, std::vector<std::string>& log) {
  auto store = std::make_unique<ProgressStore>(std::make_unique<FileMedium>(path));
  store->onLog = [&log](std::string_view line) { log.emplace_back(line); };
  return store;
}

TEST(StoreLeftovers, TempFilesOfKilledSavesGoAtTheNextStart) {
  StoreFolder dir;
  std::vector<std::string> log;
  const std::string path = dir.file("progress.txt");
  openStore(path, log)->set("level", 3);
  // What a save killed before its rename leaves, and names that are not such leftovers.
  for (const char* name : {"progress.txt.tmp-a1B2c3", "progress.txt.tmp-ZZZZZZ"})
    StoreFolder::spit(dir.file(name), "gloop-progress 1\nlevel 4\n");
  for (const char* name : {"progress.txt.tmp-short", "other.txt.tmp-a1B2c3", "progress.txt.tmp-"})
    StoreFolder::spit(dir.file(name), "not ours");

  auto store = openStore(path, log);
  EXPECT_EQ(store->get("level"), 3);
  EXPECT_FALSE(std::filesystem::exists(dir.file("progress.txt.tmp-a1B2c3")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("progress.txt.tmp-ZZZZZZ")));
  for (const char* name : {"progress.txt.tmp-short", "other.txt.tmp-a1B2c3", "progress.txt.tmp-"})
    EXPECT_EQ(StoreFolder::slurp(dir.file(name)), "not ours") << name;
  EXPECT_TRUE(log.empty());
}

TEST(StoreLeftovers, ANamedPipeAtTheSavePathIsRefusedWithoutWaiting) {
  StoreFolder dir;
  const std::string path = dir.file("progress.txt");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  std::vector<std::string> log;
  auto store = openStore(path, log);
  auto reading = std::async(std::launch::async, [&] { return store->get("level"); });
  if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    // Let the stuck reader go (a writer that closes at once) before failing.
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    reading.wait();
    FAIL() << "reading the store waited on the named pipe";
  }
  EXPECT_EQ(reading.get(), 0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("cannot read " + path + ": a named pipe"), std::string::npos) << log[0];
  store->set("level", 2);
  EXPECT_EQ(store->get("level"), 2);  // play goes on in memory
  struct stat st {};
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
}

TEST(StoreLeftovers, DamagedCopiesAreBoundedAndSavingNeverStops) {
  StoreFolder dir;
  const std::string path = dir.file("progress.txt");
  // A thousand earlier damaged files, the most the store ever kept before.
  for (int n = 1; n <= 1000; ++n) StoreFolder::spit(path + ".damaged-" + std::to_string(n), "old\n");
  for (int round = 1; round <= 3; ++round) {
    std::string damaged = "broken " + std::to_string(round) + "\n";
    StoreFolder::spit(path, damaged);
    std::vector<std::string> log;
    auto store = openStore(path, log);
    EXPECT_FALSE(store->has("level"));
    const std::string aside = path + ".damaged-" + std::to_string(1000 + round);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("kept it as " + aside), std::string::npos) << log[0];
    EXPECT_EQ(StoreFolder::slurp(aside), damaged);
    store->set("level", round);
    EXPECT_EQ(log.size(), 1u) << log.back();
    EXPECT_EQ(openStore(path, log)->get("level"), round);
  }
  std::vector<std::string> copies;
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().starts_with("progress.txt.damaged-"))
      copies.push_back(e.path().filename().string());
  std::sort(copies.begin(), copies.end());
  // The newest five, whatever came before.
  EXPECT_EQ(copies, (std::vector<std::string>{"progress.txt.damaged-1000", "progress.txt.damaged-1001",
                                              "progress.txt.damaged-1002", "progress.txt.damaged-1003",
                                              "progress.txt.damaged-999"}));
}

}  // namespace
}  // namespace gloop
