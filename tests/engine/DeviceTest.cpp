/*
 * Checks which links the device passes on to its opener and how long the activity indicator stays
 * up. The fixture starts the first of three empty scenes, so tests can ask for loads and count
 * frames until the indicator goes.
 */
#include "engine/scene/Device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace test {
namespace {

class RecordingOpener : public engine::UrlOpener {
 public:
  // The opener is handed over to the device, so it writes into a list that the test keeps and can
  // still read.
  explicit RecordingOpener(std::vector<std::string>& opened) : opened_(opened) {}
  void open(const std::string& url) override { opened_.push_back(url); }

 private:
  std::vector<std::string>& opened_;
};

class DeviceTest : public EngineFixture {
 protected:
  void SetUp() override {
    engine::BuildList list;
    for (int i = 0; i < 3; ++i) {
      list.add("Scene" + std::to_string(i), [](engine::World&) {});
    }
    world.setBuildList(std::move(list));
    world.start(0);
  }
};

TEST_F(DeviceTest, OnlyWebLinksReachTheOpenerAndTheRestAreLoggedAndDropped) {
  std::vector<std::string> opened;
  world.device().setUrlOpener(std::make_unique<RecordingOpener>(opened));
  EXPECT_TRUE(world.device().openUrl("https://a.example/x?y=1"));
  EXPECT_FALSE(world.device().openUrl("file:///etc/passwd"));
  // The line break is logged as "?", which keeps the message on one line.
  EXPECT_FALSE(world.device().openUrl("-x\nhttps://a.example"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://a.example/x?y=1"});
  EXPECT_EQ(world.device().openedUrls(), opened);
  EXPECT_EQ(linesStartingWith("Not opened: "),
            (std::vector<std::string>{
                "Not opened: \"file:///etc/passwd\" is not an http or https link",
                "Not opened: \"-x?https://a.example\" is not an http or https link"}));
}

TEST_F(DeviceTest, TheActivityIndicatorRunsUntilTheSceneItWaitedForHasRunAFrame) {
  engine::Device& device = world.device();
  device.startActivityIndicator();
  stepFrames(5);
  EXPECT_TRUE(device.activityIndicatorShown()) << "without a load it keeps running";

  world.loadScene(1);
  stepFrames(1);  // the load, at the end of this frame
  EXPECT_TRUE(device.activityIndicatorShown());
  world.loadScene(2);  // the new scene's first frame asks for another load
  // This is scene 1's first frame, but scene 2 loads at its end, so the indicator stays for one
  // frame more.
  stepFrames(1);
  EXPECT_TRUE(device.activityIndicatorShown()) << "it waits for the last scene";
  stepFrames(1);
  EXPECT_FALSE(device.activityIndicatorShown());

  world.loadScene(1);
  // The load ends the first frame and the second is the new scene's first, so no load is pending
  // when the indicator starts.
  stepFrames(2);
  device.startActivityIndicator();
  stepFrames(3);
  EXPECT_TRUE(device.activityIndicatorShown()) << "a load before the start does not end it";
}

}  // namespace
}  // namespace test
