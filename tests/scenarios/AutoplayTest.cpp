// The autoplay on the real content, headless: from a fresh store it taps its way from the
// splash into level 1 and clears it, the level selection then opens level 2, and neither a
// full-screen ad shown in the middle of the hunt nor a game over stops it.
#include "apps/stagbow/autoplay/AutoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/stagbow/Program.h"
#include "engine/adclients/AdSimulation.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "level/LevelClearWatcher.h"
#include "platform/headless/HeadlessRunner.h"
#include "state/GamePlayState.h"
#include "state/GameState.h"
#include "support/TempDir.h"

namespace test {
namespace {

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
constexpr int kFramesPerSecond = 60;

// The program's summary line that starts with the prefix, without it; empty when absent.
std::string summaryLine(const std::string& summary, const std::string& prefix) {
  const std::size_t at = summary.find("stagbow: " + prefix);
  if (at == std::string::npos) {
    return "";
  }
  const std::size_t from = at + 9 + prefix.size();
  return summary.substr(from, summary.find('\n', from) - from);
}

class AutoplayProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { GameState::resetToProgramStart(); }
  void TearDown() override { GameState::resetToProgramStart(); }

  int run(const std::vector<std::string>& flags) {
    std::vector<std::string> args = {"--headless",      "--autoplay", "--content",
                                     kContent.string(), "--data-dir", data.path().string()};
    args.insert(args.end(), flags.begin(), flags.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = runProgram(args, out, err);
    log = out.str();
    summary = err.str();
    return status;
  }

  TempDir data;
  std::string log;
  std::string summary;
};

TEST_F(AutoplayProgramTest, FromAFreshStoreItClearsLevel1AndTheSelectionThenOpensLevel2) {
  ASSERT_EQ(run({"--seconds", "150"}), 0) << summary;
  EXPECT_EQ(summaryLine(summary, "scenes passed through: ")
                .rfind(R"(0 "Start", 1 "Menu", 7 "GameLevels", 2 "Level1", )", 0),
            0u)
      << summary;
  EXPECT_EQ(summaryLine(summary, "autoplay: 2 \"Level1\": ").rfind("cleared in ", 0), 0u)
      << summary;
  EXPECT_NE(summary.find("stagbow: stored level1cleared = \"true\" (string)"), std::string::npos)
      << summary;
  EXPECT_NE(log.find("level 1 comleted"), std::string::npos);
  EXPECT_NE(summaryLine(summary, "autoplay: levels cleared: "), "0") << summary;
  EXPECT_GE(std::stoi(summaryLine(summary, "autoplay: kills: ")), 4) << summary;
  EXPECT_GE(std::stoi(summaryLine(summary, "autoplay: best score: ")), 40) << summary;

  // Started again on that store, it passes level 1 by: the selection opens level 2.
  GameState::resetToProgramStart();
  ASSERT_EQ(run({"--seconds", "12"}), 0) << summary;
  EXPECT_EQ(summaryLine(summary, "scenes passed through: "),
            R"(0 "Start", 1 "Menu", 7 "GameLevels", 3 "Level2")")
      << summary;
  EXPECT_EQ(summaryLine(summary, "autoplay: ended: "), "the time limit ran out");
}

// With levels 1 to 5 cleared before, the sixth level is the one left: its tile opens the last
// level, not level 5 again.
TEST_F(AutoplayProgramTest, WithFiveLevelsClearedTheSelectionOpensTheSixthLevel) {
  for (int level = 1; level <= 5; ++level) {
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runProgram({"store", "set", "level" + std::to_string(level) + "cleared", "true",
                          "--data-dir", data.path().string()},
                         out, err),
              0)
        << err.str();
  }
  ASSERT_EQ(run({"--seconds", "12"}), 0) << summary;
  EXPECT_EQ(summaryLine(summary, "scenes passed through: "),
            R"(0 "Start", 1 "Menu", 7 "GameLevels", 8 "Level5Demo")")
      << summary;
}

TEST_F(AutoplayProgramTest, TheSameSeedGivesTheSameRun) {
  const std::vector<std::string> flags = {"--scene", "Sandbox", "--seconds", "15", "--seed", "3"};
  ASSERT_EQ(run(flags), 0) << summary;
  const std::string firstLog = log;
  const std::string firstSummary = summary;
  EXPECT_NE(summaryLine(summary, "autoplay: kills: "), "0") << summary;

  GameState::resetToProgramStart();
  std::filesystem::remove_all(data.path());
  std::filesystem::create_directories(data.path());
  ASSERT_EQ(run(flags), 0);
  EXPECT_EQ(log, firstLog);
  EXPECT_EQ(summary, firstSummary);
}

// The autoplay in a world of the test's own, from a fresh store in a folder, frame by frame.
class AutoplayWorld {
 public:
  AutoplayWorld(const std::filesystem::path& dataDir, const std::string& scene,
                double giveUp = autoplay::AutoPlayer::kGiveUp)
      : runner_(world, 1) {
    engine::Content content = engine::ContentLoader::load(kContent, {STAGBOW_GENERATED_CONTENT});
    world.setStore(engine::Store::open(dataDir / engine::Store::kFileName, world.log()));
    world.setAssets(content.assets);
    world.setBuildList(std::move(content.buildList));
    world.screen().setSize(1280, 800);
    const std::optional<int> index = world.buildList().indexOf(scene);
    if (!index || !world.start(*index)) {
      throw std::runtime_error("the build list has no " + scene);
    }
    player.emplace(world, giveUp);
    runner_.setAfterFrame([this](std::int64_t) { player->afterFrame(); });
  }

  // Runs frames until `done` holds (checked after each) or `seconds` have passed; whether it
  // held.
  bool runUntil(double seconds, const std::function<bool()>& done) {
    for (int i = 0; i < seconds * kFramesPerSecond; ++i) {
      runner_.run(1);
      if (done()) {
        return true;
      }
    }
    return false;
  }
  bool cleared() { return world.store().getString("level1cleared") == "true"; }

  engine::World world;
  std::optional<autoplay::AutoPlayer> player;

 private:
  platform::HeadlessRunner runner_;
};

class AutoplayWorldTest : public ::testing::Test {
 protected:
  void SetUp() override { GameState::resetToProgramStart(); }
  void TearDown() override { GameState::resetToProgramStart(); }

  TempDir data;
};

TEST_F(AutoplayWorldTest, ItClosesAnInterstitialShownDuringTheHuntOnceItsCountdownEnds) {
  AutoplayWorld level(data.path(), "Sandbox");
  ASSERT_FALSE(level.runUntil(6, [&] { return level.cleared(); }));

  // An interstitial comes up in the middle of the hunt; it closes only by its button.
  auto& ads = engine::ads::AdSimulation::of(level.world);
  engine::ads::ShownAd ad;
  ad.network = engine::ads::AdNetwork::AdMob;
  ad.format = engine::ads::AdFormat::Interstitial;
  ad.secondsLeft = 5;
  std::optional<bool> completed;
  ASSERT_TRUE(ads.present(ad, false, [&](bool c) { completed = c; }));
  const double shownAt = level.world.time().realtimeSinceStartup();
  ASSERT_TRUE(level.runUntil(20, [&] { return completed.has_value(); })) << "never closed";
  const double closedAfter = level.world.time().realtimeSinceStartup() - shownAt;
  EXPECT_TRUE(*completed) << "closed before its countdown ended";
  EXPECT_GE(closedAfter, 5.0);
  EXPECT_LT(closedAfter, 6.5) << "the close button waited";
  EXPECT_EQ(level.player->adsShown(), 1);

  // The hunt goes on to the end.
  ASSERT_TRUE(level.runUntil(150, [&] { return level.cleared(); }));
  const std::vector<std::string> lines = level.player->summary("-");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "autoplay: ads shown: 1 full-screen, closed 1"),
            lines.end());
}

TEST_F(AutoplayWorldTest, AfterAGameOverItRestartsTheLevelAndClearsIt) {
  AutoplayWorld level(data.path(), "Sandbox");
  ASSERT_FALSE(level.runUntil(3, [&] { return level.cleared(); }));
  GamePlayState::playerHealth = 0;  // as if a wolf had struck the archer down
  const int loaded = level.world.activeSceneIndex();
  ASSERT_TRUE(level.runUntil(5, [&] { return GamePlayState::playerHealth > 0; }))
      << "the level was not restarted";
  EXPECT_EQ(level.world.activeSceneIndex(), loaded);
  ASSERT_TRUE(level.runUntil(150, [&] { return level.cleared(); }));
  ASSERT_NE(level.player->report().current(), nullptr);
  EXPECT_EQ(level.player->report().current()->gameOvers, 1);
  EXPECT_TRUE(level.player->report().current()->cleared);
}

// A level broken while it runs: the autoplay plays on without failing and gives up after its
// time in the scene, as in a level it cannot clear.
TEST_F(AutoplayWorldTest, ALevelWhoseWatcherIsBrokenEndsInAGiveUpNotAFailure) {
  const struct {
    const char* what;
    std::function<void(engine::World&)> breakLevel;
  } kCases[] = {
      {"the watcher's collection is gone",
       [](engine::World& w) {
         w.destroyNow(*w.findComponent<LevelClearWatcher>()->zombieCollection);
       }},
      {"the level has no watcher",
       [](engine::World& w) { w.destroyNow(w.findComponent<LevelClearWatcher>()->object()); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    GameState::resetToProgramStart();
    const TempDir dir;
    AutoplayWorld level(dir.path(), "Sandbox", 20);
    ASSERT_FALSE(level.runUntil(1, [&] { return level.player->finished(); }));
    c.breakLevel(level.world);
    ASSERT_TRUE(level.runUntil(30, [&] { return level.player->finished(); }));
    const std::vector<std::string> lines = level.player->summary("-");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("autoplay: ended: gave up on ", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find("\"Sandbox\" after 20 s"), std::string::npos) << lines.back();
  }
}

}  // namespace
}  // namespace test
