/*
 * Checks where the program keeps its data and how its content is brought up. The folder tests set
 * environment variables through ScopedVariable and follow the order of preference down to the
 * fallback. The start-up tests write a small content folder, load it, and either wire the result
 * into a world or expect a message that names the bad file. Variables belong to the whole process,
 * so each case must put back what it changes.
 */
#include "apps/stagbow/Bootstrap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "platform/desktop/DataFolder.h"
#include "support/ContentFolder.h"

namespace {

// Sets (or with nullopt, unsets) an environment variable for one test, and puts back what was
// there before.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      // Copied into a string, because setenv may invalidate the pointer getenv returned.
      old_ = old;
    }
    set(value);
  }
  ~ScopedVariable() { set(old_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    // Unset and empty are different states here, and the tests below rely on both.
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Not copied, so the name must stay valid until the destructor has run.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(StoreFolderTest, TheFlagThenTheVariableThenThePlatformsFolder) {
  struct Case {
    std::string flag;
    std::optional<std::string> variable;
    std::string expected;
  };
  const Case cases[] = {
      {"/tmp/flag", "/tmp/env-dir", "/tmp/flag"},
      {"", "/tmp/env-dir", "/tmp/env-dir"},
      {"", "", "/platform/stagbow"},  // an empty variable is no folder
      {"", std::nullopt, "/platform/stagbow"},
  };
  for (const Case& c : cases) {
    const ScopedVariable variable(Bootstrap::kDataDirVariable, c.variable);
    EXPECT_EQ(Bootstrap::storeFolder(c.flag, "/platform/stagbow"), c.expected)
        << "flag \"" << c.flag << "\", variable " << c.variable.value_or("unset");
  }
}

TEST(DataFolderTest, XdgThenHomeThenTheWorkingFolder) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
  };
  // An empty XDG_DATA_HOME counts as unset and falls back to HOME; with neither, the result is the
  // relative folder game-data.
  const Case cases[] = {
      {"/tmp/xdg", "/home/someone", "/tmp/xdg/game"},
      {"", "/home/someone", "/home/someone/.local/share/game"},
      {std::nullopt, "/home/someone", "/home/someone/.local/share/game"},
      {std::nullopt, std::nullopt, "game-data"},
  };
  for (const Case& c : cases) {
    const ScopedVariable xdg("XDG_DATA_HOME", c.xdg);
    const ScopedVariable home("HOME", c.home);
    EXPECT_EQ(platform::DataFolder::of("game"), c.expected)
        << "XDG_DATA_HOME " << c.xdg.value_or("unset") << ", HOME " << c.home.value_or("unset");
  }
}

TEST(BootstrapTest, WiresTheStoreInTheProgramsFolderAndTheLogToItsSink) {
  test::ContentFolder content;
  content.write("build.json", R"({"scenes": [{"index": 0, "name": "Start", "file": "s.json"}]})");
  content.write("s.json", R"({"objects": []})");
  content.write("ads.json", R"({"rules": []})");
  std::ostringstream err;
  std::optional<Bootstrap> boot = Bootstrap::load(content.path(), content.path() / "none", err);
  ASSERT_TRUE(boot) << err.str();
  EXPECT_EQ(boot->buildList().size(), 1);

  // The folder and the lines are declared before the world, so they outlive the store file it
  // opens and the sink that writes to them.
  const test::TempDir data;
  std::vector<std::string> lines;
  engine::World world;
  boot->wire(
      world, [&](const std::string& l) { lines.push_back(l); }, data.path(), nullptr);
  EXPECT_EQ(world.store().file(), data.path() / engine::Store::kFileName);
  world.log().write("hello");
  EXPECT_EQ(lines, std::vector<std::string>{"hello"});
}

TEST(BootstrapTest, BadContentOrAdRulesAreSaidAndNothingLoads) {
  struct Case {
    const char* name;
    const char* buildList;
    const char* ads;  // null: no ads.json
    const char* said;
  };
  // The first case has no ads.json because loading must already stop at the build list; the second
  // has a valid build list, which leaves the ad rules as the cause.
  const Case cases[] = {
      {"no build list", nullptr, nullptr, "build.json"},
      {"bad ad rules", R"({"scenes": []})", "{not json", "ads.json"},
  };
  for (const Case& c : cases) {
    test::ContentFolder content;
    if (c.buildList) {
      content.write("build.json", c.buildList);
    }
    if (c.ads) {
      content.write("ads.json", c.ads);
    }
    std::ostringstream err;
    EXPECT_FALSE(Bootstrap::load(content.path(), content.path() / "none", err)) << c.name;
    EXPECT_NE(err.str().find(c.said), std::string::npos) << c.name << ": " << err.str();
  }
}

}  // namespace
