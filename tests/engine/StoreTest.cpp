#include "engine/store/Store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "support/TempDir.h"

using engine::Log;
using engine::Store;
using test::TempDir;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<Store> open() { return Store::open(dir / Store::kFileName, log); }

  TempDir dir;
  Log log;
};

TEST_F(StoreTest, ValuesSurviveReopeningWithTheirTypes) {
  {
    auto store = open();
    store->setInt("bestScore", 120);
    store->setFloat("coins", 2.5f);
    store->setString("level1cleared", "true");
    store->setString("empty", "");
    ASSERT_TRUE(store->save());
  }
  auto store = open();
  EXPECT_EQ(store->getInt("bestScore"), 120);
  EXPECT_EQ(store->getFloat("coins"), 2.5f);
  EXPECT_EQ(store->getString("level1cleared"), "true");
  EXPECT_TRUE(store->hasKey("empty"));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoreTest, AbsentKeysAndOtherTypesReadAsAbsent) {
  Store store;
  store.setInt("n", 7);
  store.setString("s", "True");
  const struct {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  } kCases[] = {
      {"missing", 0, 0.0f, ""},
      {"n", 7, 0.0f, ""},      // an integer is not a float or a string
      {"s", 0, 0.0f, "True"},  // a string is not a number, even when it looks like one
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(store.getInt(c.key), c.asInt) << c.key;
    EXPECT_EQ(store.getFloat(c.key), c.asFloat) << c.key;
    EXPECT_EQ(store.getString(c.key), c.asString) << c.key;
  }
  EXPECT_NE(store.getString("s"), "true");  // compared exactly
  EXPECT_EQ(store.getInt("missing", 100), 100);
}

TEST_F(StoreTest, ASaveWithNothingChangedWritesNothing) {
  auto store = open();
  store->setString("level1cleared", "true");
  store->save();
  EXPECT_EQ(store->transactions(), 1u);
  for (int i = 0; i < 100; ++i) {
    store->setString("level1cleared", "true");  // the same value again
    store->save();
  }
  EXPECT_EQ(store->transactions(), 1u);
  store->setString("level1cleared", "false");
  store->save();
  EXPECT_EQ(store->transactions(), 2u);
}

TEST_F(StoreTest, UnsavedChangesAreSavedWhenTheStoreCloses) {
  {
    auto store = open();
    store->setInt("bestScore", 5);
    store->deleteKey("nothing");
  }
  EXPECT_EQ(open()->getInt("bestScore"), 5);
}

TEST_F(StoreTest, DeletedKeysStayDeleted) {
  {
    auto store = open();
    store->setInt("a", 1);
    store->setInt("b", 2);
    store->save();
    store->deleteKey("a");
    store->save();
  }
  auto store = open();
  EXPECT_FALSE(store->hasKey("a"));
  EXPECT_EQ(store->getInt("b"), 2);
}

TEST_F(StoreTest, ACorruptFileIsMovedAsideAndPlayStartsEmpty) {
  const auto file = dir / Store::kFileName;
  for (const std::string& garbage : {std::string("this is not a database"),
                                     std::string("SQLite format 3") + std::string(4096, '\x7f')}) {
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << garbage;
    }
    log.clear();
    auto store = open();
    EXPECT_FALSE(store->hasKey("anything"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("moved aside"), std::string::npos) << log.lines()[0];
    store->setInt("fresh", 1);
    EXPECT_TRUE(store->save());
  }
  // Both bad files are kept beside the new one.
  auto first = file;
  first += ".corrupt-1";
  auto second = file;
  second += ".corrupt-2";
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(second));
  EXPECT_EQ(open()->getInt("fresh"), 1);
}

TEST_F(StoreTest, AnUnusableLocationFallsBackToMemoryAndSaysNothingWasSaved) {
  std::ofstream(dir / "blocker") << "a file where a folder should be";
  auto store = Store::open(dir / "blocker" / Store::kFileName, log);
  EXPECT_EQ(store->backing(), Store::Backing::Unusable);
  store->setInt("bestScore", 3);
  EXPECT_FALSE(store->save());  // play goes on, but nothing was kept
  EXPECT_EQ(store->getInt("bestScore"), 3);
  EXPECT_EQ(store->unsavedKeys(), std::vector<std::string>{"bestScore"});
  ASSERT_EQ(log.lines().size(), 1u);  // said once, at the opening, not at every save
  EXPECT_NE(log.lines().back().find("in memory only"), std::string::npos);
}

// Kills a child process while it saves, at many different moments. Every reopening must find
// one whole save: all keys from the same generation, never a mix, never a corrupt file.
TEST_F(StoreTest, KillingTheProcessDuringSavesNeverLeavesAMix) {
  constexpr int kKeys = 40;
  int lastGeneration = 0;
  for (int attempt = 0; attempt < 30; ++attempt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log childLog;
      auto store = Store::open(dir / Store::kFileName, childLog);
      for (int generation = store->getInt("generation") + 1;; ++generation) {
        for (int k = 0; k < kKeys; ++k) {
          store->setInt("key" + std::to_string(k), generation);
        }
        store->setInt("generation", generation);
        store->setString("text", std::string(static_cast<std::size_t>(generation % 500), 'x'));
        store->save();
      }
    }
    ::usleep(static_cast<useconds_t>(3000 + (attempt * 7919) % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    log.clear();
    auto store = open();
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    const int generation = store->getInt("generation");
    EXPECT_GE(generation, lastGeneration);
    for (int k = 0; k < kKeys; ++k) {
      ASSERT_EQ(store->getInt("key" + std::to_string(k)), generation)
          << "attempt " << attempt << ", key " << k;
    }
    EXPECT_EQ(store->getString("text").size(), static_cast<std::size_t>(generation % 500));
    lastGeneration = generation;
  }
  EXPECT_GT(lastGeneration, 0);
}

TEST(StoreLocationTest, FlagThenEnvironmentThenXdgThenHome) {
  ::setenv("STAGBOW_DATA_DIR", "/tmp/env-dir", 1);
  ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(Store::defaultDirectory("/tmp/flag"), "/tmp/flag");
  EXPECT_EQ(Store::defaultDirectory(""), "/tmp/env-dir");
  ::unsetenv("STAGBOW_DATA_DIR");
  EXPECT_EQ(Store::defaultDirectory(""), "/tmp/xdg/stagbow");
  ::unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (home != nullptr) {
    EXPECT_EQ(Store::defaultDirectory(""),
              std::filesystem::path(home) / ".local" / "share" / "stagbow");
  }
}

}  // namespace
