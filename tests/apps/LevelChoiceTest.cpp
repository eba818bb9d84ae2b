/*
 * Checks which level an automatic run plays next, from two sources: the cleared keys in the store
 * and the levels marked done in the same LevelChoice. A table fills both and compares the answer.
 * A second test covers the separate hand-over of a pick through picked and takePick.
 */
#include "apps/stagbow/autoplay/LevelChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/Store.h"

namespace test {
namespace {

struct Case {
  const char* what;
  std::vector<std::pair<std::string, std::string>> stored;
  std::vector<int> doneThisRun;
  // Empty means that no level is left to play: with level 1 cleared and level 2 done without its
  // key, 2 is used up and 3 is still locked.
  std::optional<int> next;
};

TEST(LevelChoiceTest, PicksTheFirstOpenLevelThatIsNotCleared) {
  const Case kCases[] = {
      {"a fresh store", {}, {}, 1},
      {"level 1 cleared", {{"level1cleared", "true"}}, {}, 2},
      {"a key that is not exactly true", {{"level1cleared", "True"}}, {}, 1},
      {"levels 1 to 4 cleared",
       {{"level1cleared", "true"},
        {"level2cleared", "true"},
        {"level3cleared", "true"},
        {"level4cleared", "true"}},
       {},
       5},
      {"levels 1 to 5 cleared: the sixth has no key of its own",
       {{"level1cleared", "true"},
        {"level2cleared", "true"},
        {"level3cleared", "true"},
        {"level4cleared", "true"},
        {"level5cleared", "true"}},
       {},
       6},
      {"the sixth done in this run too",
       {{"level1cleared", "true"},
        {"level2cleared", "true"},
        {"level3cleared", "true"},
        {"level4cleared", "true"},
        {"level5cleared", "true"}},
       {6},
       std::nullopt},
      {"level 2 done without its key: level 3 stays locked",
       {{"level1cleared", "true"}},
       {2},
       std::nullopt},
      {"a later key alone opens nothing before it", {{"level3cleared", "true"}}, {}, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    engine::Store store;  // in memory
    for (const auto& [key, value] : c.stored) {
      store.setString(key, value);
    }
    // A fresh store and choice for each row keep the keys and done levels of one row out of the
    // next.
    autoplay::LevelChoice choice;
    for (const int level : c.doneThisRun) {
      choice.markDone(level);
    }
    EXPECT_EQ(choice.next(store), c.next);
  }
}

TEST(LevelChoiceTest, ThePickIsHandedOnOnce) {
  autoplay::LevelChoice choice;
  EXPECT_EQ(choice.takePick(), std::nullopt);
  choice.picked(3);
  // Taking the pick also empties it, so the second call gives nothing, just as before the first
  // pick.
  EXPECT_EQ(choice.takePick(), 3);
  EXPECT_EQ(choice.takePick(), std::nullopt);
}

}  // namespace
}  // namespace test
