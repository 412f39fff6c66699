// Two games (two real processes) on one save file, each read once at its
// start: neither undoes what the other saved, in order or at random offsets.
// GLOOP_STORE_ROUNDS sets the rounds of each kind (a long run by hand).
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/store/file_medium.h"
#include "tests/store/store_folder.h"

namespace gloop {
namespace {

using testing_support::StoreFolder;

constexpr int kKeys = 8;
const ProgressStore::Rules kRules = {
    {"level", {1, 4, true}},
    {"sound", {0, 1, false}}};  // keys of its own each game sets, besides its one of the game's

struct Game {
  pid_t pid = -1;
  int ready = -1, go = -1;  // the child says it has read; the parent lets it play
};

// One game: reads the store, says so, waits for the word, then sets its keys
// with small random pauses between (when `jitter`). Any complaint fails it.
[[noreturn]] void play(const std::string& path, char who, int round, bool jitter, int ready, int go) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  ProgressStore store(std::make_unique<FileMedium>(path));
  store.setRules(kRules);
  store.onLog = [](std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    _exit(3);
  };
  if (store.get("level") != 1) _exit(4);
  char c = 'r';
  if (::write(ready, &c, 1) != 1 || ::read(go, &c, 1) != 1) _exit(5);
  std::mt19937 rng(static_cast<unsigned>(round * 2 + (who == 'a')));
  std::uniform_int_distribution<int> pause(0, 400);
  for (int i = 0; i < kKeys; ++i) {
    if (jitter) usleep(static_cast<useconds_t>(pause(rng)));
    store.set(std::string(1, who) + std::to_string(i), round);
    // In the middle of its play: one finishes the floor recipe, the other switches the sound off.
    if (i == kKeys / 2) {
      if (who == 'a') store.set("level", 2);
      if (who == 'b') store.set("sound", 0);
    }
  }
  _exit(0);
}

Game start(const std::string& path, char who, int round, bool jitter) {
  int ready[2], go[2];
  if (pipe(ready) != 0 || pipe(go) != 0) std::abort();
  Game g;
  g.pid = fork();
  if (g.pid == 0) {
    close(ready[0]);
    close(go[1]);
    play(path, who, round, jitter, ready[1], go[0]);
  }
  close(ready[1]);
  close(go[0]);
  g.ready = ready[0];
  g.go = go[1];
  return g;
}

void waitReady(const Game& g) {
  char c = 0;
  ASSERT_EQ(read(g.ready, &c, 1), 1);
}
void letGo(const Game& g) {
  char c = 'g';
  ASSERT_EQ(write(g.go, &c, 1), 1);
}
void finish(Game& g) {
  int status = 0;
  ASSERT_EQ(waitpid(g.pid, &status, 0), g.pid);
  close(g.ready);
  close(g.go);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a game failed: " << status;
}

// The keys a round lost: both games' own, the unlock and the sound switch.
int lostKeys(const std::string& path, int round) {
  ProgressStore store(std::make_unique<FileMedium>(path));
  store.setRules(kRules);
  int lost = 0;
  for (char who : {'a', 'b'})
    for (int i = 0; i < kKeys; ++i) lost += store.get(std::string(1, who) + std::to_string(i)) != round;
  lost += store.get("level") != 2;
  lost += !store.has("sound") || store.get("sound") != 0;
  return lost;
}

int rounds() {
  const char* env = std::getenv("GLOOP_STORE_ROUNDS");
  return env ? std::max(1, std::atoi(env)) : 0;
}

void playRounds(bool atRandom, int count) {
  StoreFolder dir;
  int lost = 0, roundsLosing = 0;
  for (int round = 1; round <= count; ++round) {
    const std::string path = dir.file("progress" + std::to_string(round) + ".txt");
    ProgressStore(std::make_unique<FileMedium>(path)).set("level", 1);
    Game a = start(path, 'a', round, atRandom), b = start(path, 'b', round, atRandom);
    waitReady(a);
    waitReady(b);
    if (atRandom) {
      letGo(a);
      letGo(b);
      finish(a);
      finish(b);
    } else {
      // The family's order: one finishes, then the other, read before that, saves.
      letGo(a);
      finish(a);
      letGo(b);
      finish(b);
    }
    const int l = lostKeys(path, round);
    lost += l;
    roundsLosing += l > 0;
  }
  std::printf("%s: %d rounds, %d lost keys in %d rounds\n", atRandom ? "at random offsets" : "in order",
              count, lost, roundsLosing);
  EXPECT_EQ(lost, 0) << roundsLosing << " of " << count << " rounds lost keys";
}

TEST(TwoGames, InOrderNeitherUndoesTheOther) { playRounds(false, rounds() ? rounds() : 10); }

TEST(TwoGames, AtRandomOffsetsNeitherUndoesTheOther) { playRounds(true, rounds() ? rounds() : 30); }

}  // namespace
}  // namespace gloop
