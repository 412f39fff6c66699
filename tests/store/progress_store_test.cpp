// The store's rules over a memory medium: values, presence, keys, damage, failed writes.
#include "platform/store/progress_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/memory_medium.h"
#include "platform/store/progress_format.h"

namespace gloop {
namespace {

struct Relaunch {
  std::shared_ptr<MemoryMedium::Shelf> shelf = std::make_shared<MemoryMedium::Shelf>();
  std::vector<std::string> log;

  std::unique_ptr<ProgressStore> open() {
    auto store = std::make_unique<ProgressStore>(std::make_unique<MemoryMedium>(shelf));
    store->onLog = [this](std::string_view line) { log.emplace_back(line); };
    return store;
  }
};

TEST(ProgressStore, ValuesSurviveARelaunch) {
  Relaunch r;
  {
    auto store = r.open();
    store->set("level", 3);
    store->set("rated", 1);
    store->set("ConsentSet", 0);
    store->set("big", 2147483647);
    store->set("small", -2147483647 - 1);
  }
  auto store = r.open();
  EXPECT_EQ(store->get("level"), 3);
  EXPECT_EQ(store->get("rated"), 1);
  EXPECT_EQ(store->get("big"), 2147483647);
  EXPECT_EQ(store->get("small"), -2147483647 - 1);
  EXPECT_TRUE(store->has("ConsentSet"));
  EXPECT_EQ(store->get("ConsentSet"), 0);
  EXPECT_TRUE(r.log.empty());
}

TEST(ProgressStore, AbsentReadsZeroAndIsNotPresent) {
  Relaunch r;
  auto store = r.open();
  EXPECT_EQ(store->get("PRIVACY"), 0);
  EXPECT_FALSE(store->has("PRIVACY"));
  store->set("PRIVACY", 0);
  EXPECT_TRUE(store->has("PRIVACY"));
  EXPECT_EQ(store->get("PRIVACY"), 0);
  EXPECT_FALSE(store->has("level"));
  EXPECT_TRUE(r.log.empty());
}

TEST(ProgressStore, WithoutMediumLivesInMemory) {
  ProgressStore store;
  store.set("level", 2);
  EXPECT_EQ(store.get("level"), 2);
  store.reload();
  EXPECT_FALSE(store.has("level"));
}

TEST(ProgressStore, ReportsEachSet) {
  Relaunch r;
  auto store = r.open();
  std::vector<std::pair<std::string, int32_t>> seen;
  store->onWrite = [&](std::string_view k, int32_t v) { seen.emplace_back(k, v); };
  store->set("level", 1);
  store->set("level", 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], (std::pair<std::string, int32_t>{"level", 1}));
  EXPECT_EQ(r.shelf->writes, 1) << "an unchanged value is not written again";
}

TEST(ProgressStore, KeysThatCouldBreakTheFileAreRefused) {
  Relaunch r;
  auto store = r.open();
  for (std::string key : {"level", "rated", "rateUsCheck", "PRIVACY", "ConsentSet"}) store->set(key, 1);
  EXPECT_TRUE(r.log.empty());

  const std::vector<std::string> bad = {
      "", "a b", "a\nb 5\nfnv1a64 0", "tab\t", "caf\xc3\xa9", std::string(65, 'k'), std::string("nul\0x", 5)};
  for (const auto& key : bad) {
    r.log.clear();
    store->set(key, 7);
    EXPECT_FALSE(store->has(key)) << key;
    ASSERT_EQ(r.log.size(), 1u) << key;
    EXPECT_NE(r.log[0].find("refused key"), std::string::npos);
    EXPECT_EQ(r.log[0].find('\n'), std::string::npos) << "the log line stays one line";
  }
  auto again = r.open();
  EXPECT_EQ(again->values().size(), 5u);
  EXPECT_EQ(r.log.size(), 1u) << "reopening finds nothing damaged";
}

// Every cut and every flipped bit of a saved text is found, kept aside whole,
// and the game starts as on a first run.
TEST(ProgressStore, AnyDamageIsKeptAsideAndStartsAfresh) {
  Relaunch good;
  {
    auto store = good.open();
    store->set("level", 4);
    store->set("rateUsCheck", 12);
  }
  const std::string saved = *good.shelf->text;

  std::vector<std::string> damaged;
  for (size_t n = 0; n < saved.size(); ++n) damaged.push_back(saved.substr(0, n));
  for (size_t i = 0; i < saved.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      std::string t = saved;
      t[i] = static_cast<char>(t[i] ^ (1 << bit));
      damaged.push_back(t);
    }
  damaged.push_back("hello, I am somebody else's notes\n");
  damaged.push_back("gloop-progress 2\nlevel 4\nfnv1a64 0000000000000000\n");
  damaged.push_back(saved + "level 5\n");

  for (const auto& text : damaged) {
    Relaunch r;
    r.shelf->text = text;
    auto store = r.open();
    EXPECT_TRUE(store->values().empty()) << testing::PrintToString(text);
    ASSERT_EQ(r.shelf->keptAside.size(), 1u) << testing::PrintToString(text);
    EXPECT_EQ(r.shelf->keptAside[0], text);
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_NE(r.log[0].find("damaged"), std::string::npos);
    EXPECT_NE(r.log[0].find("memory.damaged-1"), std::string::npos);
  }
}

TEST(ProgressStore, DamagedCheckThatHappensToMatchIsStillRefused) {
  // A well-formed text with a correct hash but a value no game writes.
  const std::string body = "gloop-progress 1\nlevel x\n";
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(progress_format::fnv1a64(body)));
  Relaunch r;
  r.shelf->text = body + "fnv1a64 " + hash + "\n";
  auto store = r.open();
  EXPECT_FALSE(store->has("level"));
  EXPECT_EQ(r.shelf->keptAside.size(), 1u);
}

TEST(ProgressStore, FailedWriteKeepsTheValueInMemoryAndLogs) {
  Relaunch r;
  {
    auto store = r.open();
    store->set("level", 2);
  }
  const std::string before = *r.shelf->text;
  r.shelf->failWrites = "No space left on device";
  auto store = r.open();
  store->set("level", 3);
  EXPECT_EQ(store->get("level"), 3);
  ASSERT_EQ(r.log.size(), 1u);
  EXPECT_NE(r.log[0].find("could not save \"level\""), std::string::npos) << r.log[0];
  EXPECT_NE(r.log[0].find("No space left on device"), std::string::npos);
  EXPECT_EQ(*r.shelf->text, before) << "the old file is untouched";

  // Once the disk has room again, the same value is still saved.
  r.shelf->failWrites.clear();
  store->set("level", 3);
  EXPECT_EQ(r.open()->get("level"), 3);
}

TEST(ProgressStore, ReloadReadsTheMediumAgain) {
  Relaunch r;
  auto a = r.open();
  auto b = r.open();
  EXPECT_FALSE(b->has("level"));
  a->set("level", 2);
  EXPECT_FALSE(b->has("level")) << "read once, not on every get";
  b->reload();
  EXPECT_EQ(b->get("level"), 2);
}

}  // namespace
}  // namespace gloop
