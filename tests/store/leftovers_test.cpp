// What earlier runs and strangers leave at the save path: temp files of killed
// saves, special files, and a long history of damaged copies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// A second game that starts while the first is saving leaves the first one's
// temp file alone: the first, held here between its write and its rename, then
// renames it into place.
TEST(StoreLeftovers, AStartingGameLeavesASaveInFlightAlone) {
  StoreFolder dir;
  const std::string path = dir.file("progress.txt");
  std::vector<std::string> log;
  openStore(path, log)->set("level", 3);
  const std::string temp = path + ".tmp-Ab12Cd";
  int held[2], go[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t saver = fork();
  ASSERT_GE(saver, 0);
  if (saver == 0) {
    // What a save does, stopped before its rename.
    int lock = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) _exit(2);
    StoreFolder::spit(temp, "gloop-progress 1\nlevel 4\nfnv1a64 0\n");
    char c = 'h';
    if (::write(held[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) _exit(3);
    _exit(::rename(temp.c_str(), path.c_str()) == 0 ? 0 : 4);
  }
  char c = 0;
  ASSERT_EQ(read(held[0], &c, 1), 1);
  {
    auto store =
        std::make_unique<ProgressStore>(std::make_unique<FileMedium>(path, std::chrono::milliseconds(0)));
    store->onLog = [&log](std::string_view line) { log.emplace_back(line); };
    EXPECT_EQ(store->get("level"), 3);
    EXPECT_TRUE(std::filesystem::exists(temp)) << "the save in flight lost its temp file";
  }
  ASSERT_EQ(write(go[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(saver, &status, 0), saver);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed: " << status;
  EXPECT_TRUE(log.empty()) << log.front();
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
