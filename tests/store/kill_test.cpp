// A game killed at any moment while saving leaves a file that reads whole:
// the old value or the new one, never a broken file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/store/file_medium.h"
#include "tests/store/store_folder.h"

namespace gloop {
namespace {

using testing_support::StoreFolder;

// Saves increasing values from where the file stands, telling the parent each
// value before saving it. Never returns.
[[noreturn]] void saveForever(const std::string& path, int tell) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  ProgressStore store(std::make_unique<FileMedium>(path));
  store.onLog = [](std::string_view) { _exit(3); };  // any complaint is a failure
  int32_t next = store.get("level") + 1;
  for (int i = 0; i < 1000000; ++i, ++next) {
    if (::write(tell, &next, sizeof next) != sizeof next) _exit(4);
    store.set("level", next);
    store.set("rated", next % 2);  // a second key, so files differ in length
  }
  _exit(0);
}

TEST(StoreKill, KilledWhileSavingLeavesOldOrNewValue) {
  StoreFolder dir;
  const std::string path = dir.file("progress.txt");
  int32_t lastSeen = 0;
  constexpr int kRounds = 150;

  for (int round = 0; round < kRounds; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      saveForever(path, pipeFds[1]);
    }
    close(pipeFds[1]);

    // Wait until it is a few saves in, then let it run a varied while more.
    int32_t told = 0, highest = 0;
    for (int seen = 0; seen <= round % 5; ++seen) {
      ASSERT_EQ(read(pipeFds[0], &told, sizeof told), static_cast<ssize_t>(sizeof told));
      highest = told;
    }
    usleep(static_cast<useconds_t>((round * 97) % 1500));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    while (read(pipeFds[0], &told, sizeof told) == static_cast<ssize_t>(sizeof told)) highest = told;
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);

    std::vector<std::string> log;
    ProgressStore store(std::make_unique<FileMedium>(path));
    store.onLog = [&](std::string_view line) { log.emplace_back(line); };
    ASSERT_TRUE(log.empty());
    int32_t level = store.get("level");
    ASSERT_TRUE(log.empty()) << "round " << round << ": " << log.front();
    if (store.has("level")) {
      EXPECT_GE(level, lastSeen) << "round " << round << " went back";
      EXPECT_LE(level, highest) << "round " << round << " holds a value never written";
      lastSeen = level;
    } else {
      EXPECT_EQ(lastSeen, 0) << "round " << round << " lost the saved value";
    }
  }
  EXPECT_GT(lastSeen, 0) << "no round ever saved";
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".damaged"), std::string::npos);
}

}  // namespace
}  // namespace gloop
