/*
 * Exercises Store against real SQLite files in a temporary folder: what values come back, when a
 * save opens a transaction, and what opening does with a file that is corrupt, held, odd or
 * unwritable. Many tests let one store go out of scope and open another on the same file, so that
 * what they read came from disk. Outcomes are judged by backing(), unsavedKeys(), the log lines
 * and the names left in the folder. OtherProgram competes for the file through a connection of its
 * own, and forked children run the cases that need a process limit or a sudden kill.
 */
#include "engine/store/Store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include <algorithm>

#include "engine/core/Log.h"
#include "support/TempDir.h"

using engine::Log;
using engine::Store;
using test::TempDir;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  // Each call opens the same file and writes to the same log, so messages of several openings add
  // up until log.clear().
  std::unique_ptr<Store> open() { return Store::open(dir / Store::kFileName, log); }
  // The names in the folder, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(e.path().filename().string());
    }
    // Directory iteration has no set order. The list holds every entry, so comparing it with one
    // name also shows that no moved-aside file or journal is left.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  Log log;
};

// Another program's connection to a store file, as the sqlite3 shell would hold it.
class OtherProgram {
 public:
  explicit OtherProgram(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    // A statement that meets a lock retries for up to ten seconds before it gives up with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 10000);
  }
  ~OtherProgram() { sqlite3_close(db_); }
  // The object owns the connection; a copy would close the same handle twice.
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  int exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  }

 private:
  sqlite3* db_ = nullptr;
};

constexpr std::chrono::milliseconds kShortWait{50};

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
  // getString returns "" for an absent key too, so only hasKey can tell that the empty string was
  // stored.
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
  // Setting a key and saving once costs one transaction. The loop below must leave the count
  // there, and a real change must raise it to 2.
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
  // No save() was called above, so the 5 can only have been written as the store closed.
  EXPECT_EQ(open()->getInt("bestScore"), 5);
}

TEST_F(StoreTest, DeletedKeysStayDeleted) {
  {
    auto store = open();
    store->setInt("a", 1);
    store->setInt("b", 2);
    // This save puts both rows in the file, so the delete below has to remove a stored row, not
    // just drop a pending change.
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
  // The second sample opens with the text of a SQLite header, but a 0x7f byte follows where the
  // header has its terminating zero, so it resembles a database for 15 bytes only.
  for (const std::string& garbage : {std::string("this is not a database"),
                                     std::string("SQLite format 3") + std::string(4096, '\x7f')}) {
    {
      // Truncating matters in the second round, when the file is the good store that the first
      // round saved.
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
  // A path that runs through a regular file cannot be created even by root, so the test does not
  // hang on folder permissions.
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

TEST_F(StoreTest, AStoreThatAnotherProgramHoldsIsWaitedForThenLeftAsItIsNotMovedAside) {
  const auto file = dir / Store::kFileName;
  {
    auto store = open();
    store->setInt("bestScore", 7);
    ASSERT_TRUE(store->save());
  }
  OtherProgram other(file);
  // EXCLUSIVE takes the lock at once rather than at the first write, so the file is already held
  // when the store tries to open it.
  ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  // The columns are key, kind and value. Kind 0 is an integer, as getInt reads this row back as 3
  // below.
  ASSERT_EQ(other.exec("INSERT OR REPLACE INTO entries VALUES ('coins', 0, 3)"), SQLITE_OK);

  auto busy = Store::open(file, log, kShortWait);
  EXPECT_EQ(busy->backing(), Store::Backing::Busy);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("is busy"), std::string::npos) << log.lines()[0];
  EXPECT_EQ(log.lines()[0].find("could not be read"), std::string::npos) << log.lines()[0];
  busy->setInt("bestScore", 1);
  EXPECT_FALSE(busy->save());
  // Closing a store saves its pending changes, so this one is closed while the lock is still held.
  // Its bestScore of 1 must not replace the 7 in the file.
  busy.reset();

  // The other program's commit goes through, into the same file.
  EXPECT_EQ(other.exec("COMMIT"), SQLITE_OK);
  EXPECT_EQ(files(), std::vector<std::string>{Store::kFileName});
  auto store = open();
  EXPECT_EQ(store->getInt("bestScore"), 7);
  EXPECT_EQ(store->getInt("coins"), 3);
}

TEST_F(StoreTest, AStoreHeldForAMomentOpensOnceItIsFree) {
  const auto file = dir / Store::kFileName;
  {
    auto store = open();
    store->setInt("bestScore", 7);
    ASSERT_TRUE(store->save());
  }
  OtherProgram other(file);
  ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    other.exec("COMMIT");
  });
  // The lock goes after about 200 ms and the wait allows 30 s, which leaves a slow machine plenty
  // of room.
  auto store = Store::open(file, log, std::chrono::milliseconds(30000));
  // Join before any check: a thread that is still joinable when destroyed ends the program.
  release.join();
  EXPECT_EQ(store->backing(), Store::Backing::File);
  EXPECT_EQ(store->getInt("bestScore"), 7);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoreTest, ASaveWhileAnotherProgramWritesFailsAndIsKeptForTheNextSave) {
  const auto file = dir / Store::kFileName;
  auto store = Store::open(file, log, kShortWait);
  OtherProgram other(file);
  // IMMEDIATE reserves the right to write without changing anything. The store is already open, so
  // it is the save that fails and not the opening.
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
  store->setInt("bestScore", 9);
  EXPECT_FALSE(store->save());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("could not save"), std::string::npos) << log.lines()[0];
  EXPECT_EQ(store->unsavedKeys(), std::vector<std::string>{"bestScore"});
  ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
  // Nothing is set again after the failed save, so this one succeeds only by writing the change
  // that was kept.
  EXPECT_TRUE(store->save());
  EXPECT_TRUE(store->unsavedKeys().empty());
  EXPECT_EQ(files(), std::vector<std::string>{Store::kFileName});
}

// Store files as another program or a damaged disk may leave them. Only a file that is no
// database is moved aside; everything else is left as it is.
TEST_F(StoreTest, StoreFilesOfEveryKindAreReadOrLeftAsTheyAre) {
  const auto file = dir / Store::kFileName;
  // The connection closes when the lambda returns, so the file is free again before the store
  // opens it.
  auto sql = [&](const std::string& statements) {
    OtherProgram other(file);
    ASSERT_EQ(other.exec(statements), SQLITE_OK) << statements;
  };
  const struct {
    const char* what;
    std::function<void()> make;
    Store::Backing backing;
    bool movedAside;
    std::vector<std::string> logWords;  // one per expected log line
    std::vector<std::string> keys;      // what the store reads
  } kCases[] = {
      {"text, not a database",
       [&] { std::ofstream(file) << "this is not a database"; },
       Store::Backing::File,
       true,
       {"moved aside"},
       {}},
      {"an empty file", [&] { std::ofstream{file}; }, Store::Backing::File, false, {}, {}},
      {"a folder where the file goes",
       [&] { std::filesystem::create_directory(file); },
       Store::Backing::Unusable,
       false,
       {"cannot be used"},
       {}},
      {"a FIFO where the file goes",
       [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       Store::Backing::Unusable,
       false,
       {"not a regular file"},
       {}},
      {"another program's database",
       [&] { sql("CREATE TABLE entries (a, b); INSERT INTO entries VALUES (1, 2)"); },
       Store::Backing::Unusable,
       false,
       {"cannot be used"},
       {}},
      {"rows that hold no value of their kind",
       [&] {
         // Kinds 0, 1 and 2 go with integer, float and text. 4294967296 is 2^32 and too wide for
         // an int, 9e999 becomes infinity, and 1e300 fits a double but not a float, whose limit is
         // about 3.4e38. x'41' is a blob even though its byte spells a letter. Seven rows are
         // refused with a log line each, and four are read.
         sql("CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
             "INSERT INTO entries VALUES ('bestScore', 0, 5), ('coins', 1, 2.5),"
             " ('Player', 2, '1'), ('line' || char(10) || 'break', 2, 'x'),"
             " ('wide', 0, 4294967296), ('huge', 1, 9e999), ('beyondFloat', 1, 1e300),"
             " ('wordAsInt', 0, 'abc'), ('kind9', 9, 1), ('blob', 2, x'00ff'), (x'41', 0, 1)");
       },
       Store::Backing::File,
       false,
       {"\"wide\"", "\"huge\"", "\"beyondFloat\"", "\"wordAsInt\"", "\"kind9\"", "\"blob\"",
        "key is not a text"},
       {"Player", "bestScore", "coins", "line\nbreak"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // A case may leave a folder, a FIFO or a moved-aside file behind. Clearing everything lets the
    // next one create its own file and keeps the expected suffix at .corrupt-1.
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    c.make();
    log.clear();
    auto store = Store::open(file, log, kShortWait);
    EXPECT_EQ(store->backing(), c.backing);
    std::vector<std::string> keys;
    for (const auto& e : store->entries()) {
      keys.push_back(e.key);
    }
    // Keys are expected in byte order, which puts the capital P of Player before bestScore.
    EXPECT_EQ(keys, c.keys);
    // This must be an ASSERT, since the loop below indexes the log lines by the expected count.
    ASSERT_EQ(log.lines().size(), c.logWords.size());
    for (std::size_t i = 0; i < c.logWords.size(); ++i) {
      EXPECT_NE(log.lines()[i].find(c.logWords[i]), std::string::npos) << log.lines()[i];
    }
    // The usual name is expected even after a move, because a new store takes the place of the bad
    // file.
    std::vector<std::string> expected = {Store::kFileName};
    if (c.movedAside) {
      expected.push_back(std::string(Store::kFileName) + ".corrupt-1");
    }
    EXPECT_EQ(files(), expected);
  }
}

// RLIMIT_FSIZE makes every write fail, as a full disk does, in a child process of its own.
TEST_F(StoreTest, OnAFullDiskNoStoreIsMadeAndNothingIsMovedAside) {
  // The second run shows that the first failure left nothing behind that changes the outcome.
  for (int run = 0; run < 2; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      // With SIGXFSZ ignored, a write past this limit of zero bytes returns an error instead of
      // killing the child.
      const rlimit none{0, 0};
      ::setrlimit(RLIMIT_FSIZE, &none);
      Log childLog;
      auto store = Store::open(dir / Store::kFileName, childLog, kShortWait);
      store->setInt("bestScore", 3);
      // The verdict travels in the exit status, because a test failure recorded in the child would
      // not reach the parent. _exit also skips the exit handlers and buffered output inherited
      // from the parent.
      const bool saved = store->save();
      ::_exit(store->backing() == Store::Backing::Unusable && !saved ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(files().empty()) << files().front();
  }
}

// Kills a child process while it saves, at many different moments. Every reopening must find
// one whole save: all keys from the same generation, never a mix, never a corrupt file.
TEST_F(StoreTest, KillingTheProcessDuringSavesNeverLeavesAMix) {
  constexpr int kKeys = 40;
  int lastGeneration = 0;
  // The wait before the kill varies between 3 and 23 ms: attempt 0 waits 3000 µs, attempt 1 10919
  // µs and attempt 3 6757 µs.
  for (int attempt = 0; attempt < 30; ++attempt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log childLog;
      auto store = Store::open(dir / Store::kFileName, childLog);
      // Counting goes on from the last saved generation, so numbers rise across attempts. The loop
      // has no end; the parent's SIGKILL stops it.
      for (int generation = store->getInt("generation") + 1;; ++generation) {
        for (int k = 0; k < kKeys; ++k) {
          store->setInt("key" + std::to_string(k), generation);
        }
        store->setInt("generation", generation);
        // The length runs from 0 to 499 and starts over, so generation 501 stores one character.
        // It ties the text to its generation as well.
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
    // Equal is allowed, since the kill may come before the child finishes a new save.
    EXPECT_GE(generation, lastGeneration);
    for (int k = 0; k < kKeys; ++k) {
      ASSERT_EQ(store->getInt("key" + std::to_string(k)), generation)
          << "attempt " << attempt << ", key " << k;
    }
    EXPECT_EQ(store->getString("text").size(), static_cast<std::size_t>(generation % 500));
    lastGeneration = generation;
  }
  // A store that was never saved reads 0 for every key and would pass the checks above, so at
  // least one save must have got through.
  EXPECT_GT(lastGeneration, 0);
}

}  // namespace
