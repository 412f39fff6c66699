// The store's rules over a memory medium: values, presence, keys, damage, failed writes.
#include "platform/store/progress_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/memory_medium.h"
#include "platform/store/progress_format.h"

namespace gloop {
namespace {

struct Relaunch {
  std::shared_ptr<MemoryMedium::Shelf> shelf = std::make_shared<MemoryMedium::Shelf>();
  std::vector<std::string> log;
  ProgressStore::Rules rules;

  std::unique_ptr<ProgressStore> open() {
    auto store = std::make_unique<ProgressStore>(std::make_unique<MemoryMedium>(shelf));
    store->onLog = [this](std::string_view line) { log.emplace_back(line); };
    store->setRules(rules);
    return store;
  }
};

// A text with a check that holds, as a game would have written it.
std::string checked(const std::string& body) {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(progress_format::fnv1a64(body)));
  return body + "fnv1a64 " + hash + "\n";
}

const ProgressStore::Rules kRules = {
    {"level", {1, 4, true}}, {"rated", {0, 1, true}}, {"sound", {0, 1, false}}, {"PRIVACY", {1, 1, true}}};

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

// Every cut and every flipped bit of a saved text is found and kept aside
// whole, once: what still reads plays on and is written back mended.
TEST(ProgressStore, AnyDamageIsKeptAsideOnceAndCostsOnlyWhatItHit) {
  Relaunch good;
  {
    auto store = good.open();
    store->set("level", 4);
    store->set("rateUsCheck", 12);
  }
  const std::string saved = *good.shelf->text;

  std::vector<std::string> cuts, flips;
  for (size_t n = 0; n < saved.size(); ++n) cuts.push_back(saved.substr(0, n));
  for (size_t i = 0; i < saved.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      std::string t = saved;
      t[i] = static_cast<char>(t[i] ^ (1 << bit));
      flips.push_back(t);
    }
  flips.push_back("hello, I am somebody else's notes\n");
  flips.push_back("gloop-progress 2\nlevel 4\nfnv1a64 0000000000000000\n");
  flips.push_back(saved + "level 5\n");

  for (const auto* texts : {&cuts, &flips})
    for (const auto& text : *texts) {
      Relaunch r;
      r.shelf->text = text;
      auto store = r.open();
      const auto read = store->values();
      ASSERT_EQ(r.shelf->keptAside.size(), 1u) << testing::PrintToString(text);
      EXPECT_EQ(r.shelf->keptAside[0], text);
      ASSERT_EQ(r.log.size(), 1u);
      EXPECT_NE(r.log[0].find("progress: memory is damaged ("), std::string::npos) << r.log[0];
      EXPECT_NE(r.log[0].find("memory.damaged-1"), std::string::npos);
      // A cut loses what it cut, never changes what is left.
      if (texts == &cuts) {
        for (const auto& [key, value] : read) EXPECT_EQ(good.open()->get(key), value) << key;
      }
      // Mended once: the next start reads the same values and keeps nothing more aside.
      EXPECT_EQ(r.open()->values(), read) << testing::PrintToString(text);
      EXPECT_EQ(r.shelf->keptAside.size(), 1u);
      EXPECT_EQ(r.log.size(), 1u);
    }
}

// One damaged value in a save whose check holds costs that value only: out of
// its range it is taken at the nearest bound, unreadable it is dropped, and the
// log line names it. Every other key plays on.
TEST(ProgressStore, ADamagedValueCostsOnlyThatValue) {
  struct Case {
    std::string line;
    std::optional<int32_t> level;  // what "level" reads after (none: absent)
    std::string says;
  };
  for (const Case& c : {
           Case{"level 99", 4, "\"level\" 99 is outside 1 to 4: taken as 4"},
           Case{"level 0", 1, "\"level\" 0 is outside 1 to 4: taken as 1"},
           Case{"level -2147483648", 1, "taken as 1"},
           Case{"level x", std::nullopt, "\"level\" is \"x\", not a whole number"},
           Case{"level 2.5", std::nullopt, "\"level\" is \"2.5\""},
           Case{"level 99999999999", std::nullopt, "\"level\" is \"99999999999\""},
           Case{"level ", std::nullopt, "\"level\" is \"\""},
           Case{"level", std::nullopt, "bad entry line \"level\""},
           Case{"lev\x01"
                "el 2",
                std::nullopt, "bad key \"lev?el\""},
           Case{"le=vel 2", std::nullopt, "bad key \"le=vel\""},
       }) {
    Relaunch r;
    r.rules = kRules;
    r.shelf->text = checked("gloop-progress 1\nPRIVACY 1\nrated 1\n" + c.line + "\nsound 0\n");
    auto store = r.open();
    EXPECT_EQ(store->has("level"), c.level.has_value()) << c.line;
    if (c.level) {
      EXPECT_EQ(store->get("level"), *c.level) << c.line;
    }
    EXPECT_TRUE(store->has("PRIVACY")) << c.line;
    EXPECT_EQ(store->get("rated"), 1) << c.line;
    EXPECT_TRUE(store->has("sound")) << c.line;
    EXPECT_EQ(store->get("sound"), 0) << c.line;
    ASSERT_EQ(r.log.size(), 1u) << c.line;
    EXPECT_TRUE(r.log[0].starts_with("progress: memory is damaged (")) << r.log[0];
    EXPECT_NE(r.log[0].find(c.says), std::string::npos) << r.log[0];
    EXPECT_NE(r.log[0].find("kept it as memory.damaged-1 and the other values play on"), std::string::npos)
        << r.log[0];
    EXPECT_EQ(r.shelf->keptAside.size(), 1u) << c.line;
    // Mended on disk: the next start is quiet and the same.
    EXPECT_EQ(r.open()->values(), store->values()) << c.line;
    EXPECT_EQ(r.log.size(), 1u) << c.line;
  }
}

// Every key's bounds, each value at a time, in a save that is otherwise sound.
TEST(ProgressStore, EveryKeyIsTakenWithinItsBounds) {
  struct Case {
    const char* key;
    int32_t stored, taken;
  };
  Relaunch r;
  r.rules = kRules;
  for (const Case& c :
       {Case{"level", 5, 4}, Case{"level", -1, 1}, Case{"rated", 2, 1}, Case{"rated", -7, 0},
        Case{"sound", -5, 0}, Case{"sound", 3, 1}, Case{"PRIVACY", 0, 1}, Case{"PRIVACY", 9, 1},
        Case{"level", 3, 3}, Case{"sound", 0, 0}, Case{"other", -99, -99}}) {
    r.log.clear();
    r.shelf->keptAside.clear();
    r.shelf->text =
        checked("gloop-progress 1\n" + std::string(c.key) + " " + std::to_string(c.stored) + "\n");
    EXPECT_EQ(r.open()->get(c.key), c.taken) << c.key << " " << c.stored;
    const bool inBounds = c.stored == c.taken;
    EXPECT_EQ(r.log.size(), inBounds ? 0u : 1u) << c.key << " " << c.stored;
    EXPECT_EQ(r.shelf->keptAside.size(), inBounds ? 0u : 1u) << c.key << " " << c.stored;
  }
}

// Two games on one medium, each read once at its start: a save writes only
// what that game changed, over what the other saved; "level" keeps the higher.
TEST(ProgressStore, TwoGamesOnOneMediumKeepEachOthersChanges) {
  Relaunch r;
  r.rules = kRules;
  r.open()->set("level", 1);
  auto a = r.open();
  auto b = r.open();
  EXPECT_EQ(b->get("level"), 1);
  a->set("level", 2);  // a finishes the floor recipe
  b->set("sound", 0);  // b, read before that, switches the sound off
  EXPECT_EQ(b->get("level"), 2) << "a save takes what the other saved";
  b->set("level", 1);  // an older view's value never takes an unlock back
  a->set("sound", 1);  // a choice: the latest wins
  auto after = r.open();
  EXPECT_EQ(after->get("level"), 2);
  EXPECT_EQ(after->get("sound"), 1);
  EXPECT_EQ(b->get("level"), 2);
  EXPECT_TRUE(r.log.empty()) << r.log.front();

  // Without a save of its own, a game takes the other's changes when told of
  // them (the page's storage event) or at a save point.
  a->set("rated", 1);
  EXPECT_FALSE(b->has("rated"));
  b->takeOthers();
  EXPECT_EQ(b->get("rated"), 1);
  a->set("sound", 0);
  b->flush();
  EXPECT_EQ(b->get("sound"), 0);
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

// A save that failed is tried again at the next save point, at the next start
// and at the end of the run, without another key having to change.
TEST(ProgressStore, AFailedSaveIsTriedAgainUntilItLands) {
  struct Retry {
    const char* how;
    void (*then)(std::unique_ptr<ProgressStore>&);
  };
  for (const Retry& retry : {
           Retry{"a save point", [](std::unique_ptr<ProgressStore>& s) { s->flush(); }},
           Retry{"the next start", [](std::unique_ptr<ProgressStore>& s) { s->reload(); }},
           Retry{"the end of the run", [](std::unique_ptr<ProgressStore>& s) { s.reset(); }},
           Retry{"setting the same value", [](std::unique_ptr<ProgressStore>& s) { s->set("level", 2); }},
       }) {
    Relaunch r;
    r.rules = kRules;
    auto store = r.open();
    store->set("level", 1);
    r.shelf->failWrites = "No space left on device";
    store->set("level", 2);
    store->flush();  // still full: tried, and kept in play
    EXPECT_EQ(store->get("level"), 2) << retry.how;
    EXPECT_EQ(r.log.size(), 2u) << retry.how;
    EXPECT_TRUE(store->unsaved());
    r.shelf->failWrites.clear();
    retry.then(store);
    EXPECT_EQ(r.open()->get("level"), 2) << retry.how;
    if (store) {
      EXPECT_FALSE(store->unsaved()) << retry.how;
      EXPECT_EQ(store->get("level"), 2) << retry.how;
    }
  }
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
