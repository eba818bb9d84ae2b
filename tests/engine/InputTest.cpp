#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/Input.h"

using engine::Input;
using engine::PointerEvent;
using engine::TouchPhase;

namespace {

TEST(InputTest, AxesHoldTheirValueAndUnknownOnesReadZero) {
  Input in;
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
  in.setAxis("Vertical", 1.0f);
  in.beginFrame();
  in.beginFrame();
  EXPECT_EQ(in.axis("Vertical"), 1.0f);
  EXPECT_EQ(in.axis("Jump"), 0.0f);
}

TEST(InputTest, KeysChangeAtTheNextFrameWithDownAndUpEdges) {
  Input in;
  in.setKey("LeftControl", true);
  EXPECT_FALSE(in.key("LeftControl"));
  in.beginFrame();
  EXPECT_TRUE(in.key("LeftControl"));
  EXPECT_TRUE(in.keyDown("LeftControl"));
  in.beginFrame();
  EXPECT_TRUE(in.key("LeftControl"));
  EXPECT_FALSE(in.keyDown("LeftControl"));
  in.setKey("LeftControl", false);
  in.beginFrame();
  EXPECT_FALSE(in.key("LeftControl"));
  EXPECT_TRUE(in.keyUp("LeftControl"));
}

// Key changes that came before one frame, in order, and what each frame then reads: the keys
// held, as "Space+Escape", or "-" for none.
TEST(InputTest, KeyChangesBetweenTwoFramesApplyInOrderAndATapSpreadsOverTwo) {
  struct Change {
    const char* key;
    bool down;
  };
  struct Case {
    const char* what;
    std::vector<Change> changes;
    std::vector<std::string> frames;
  };
  const Case cases[] = {
      {"a press holds", {{"Space", true}}, {"Space", "Space"}},
      {"a tap shorter than a frame presses, then releases",
       {{"Space", true}, {"Space", false}},
       {"Space", "-"}},
      {"two taps take four frames",
       {{"Space", true}, {"Space", false}, {"Space", true}, {"Space", false}},
       {"Space", "-", "Space", "-", "-"}},
      {"a change after a tap waits with the tap's release",
       {{"Space", true}, {"Space", false}, {"Escape", true}},
       {"Space", "Escape", "Escape"}},
      {"other keys before it come at once",
       {{"Escape", true}, {"Space", true}, {"Space", false}},
       {"Escape+Space", "Escape"}},
      {"a repeated state is no change", {{"Space", true}, {"Space", true}}, {"Space", "Space"}},
  };
  for (const Case& c : cases) {
    Input in;
    for (const Change& change : c.changes) {
      in.setKey(change.key, change.down);
    }
    std::vector<std::string> frames;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      in.beginFrame();
      std::string held;
      for (const char* key : {"Escape", "Space"}) {
        if (in.key(key)) {
          held += (held.empty() ? "" : "+") + std::string(key);
        }
      }
      frames.push_back(held.empty() ? "-" : held);
    }
    EXPECT_EQ(frames, c.frames) << c.what;
  }
}

TEST(InputTest, TouchesGoThroughTheirPhasesOverFrames) {
  Input in;
  in.touchDown(3, {100, 50});
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(in.touches()[0].fingerId, 3);

  in.beginFrame();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);

  in.touchMove(3, {110, 60});
  in.beginFrame();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(in.touches()[0].deltaPosition, (engine::Vector2{10, 10}));

  in.touchUp(3, {110, 60});
  in.beginFrame();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);

  in.touchMove(9, {1, 1});  // a finger that never went down
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

// Each finger presses and releases on its own, so the GUI can serve a second finger while the
// first one is down; a finger lifted that was never down gives nothing.
TEST(InputTest, EveryFingerGivesItsOwnPressAndRelease) {
  Input in;
  in.touchDown(0, {10, 10});
  in.touchDown(1, {20, 20});
  in.touchUp(1, {22, 20});
  in.touchUp(7, {5, 5});
  in.beginFrame();
  using Kind = PointerEvent::Kind;
  struct Seen {
    Kind kind;
    int finger;
    engine::Vector2 at;
  };
  const Seen expected[] = {
      {Kind::Press, 0, {10, 10}}, {Kind::Press, 1, {20, 20}}, {Kind::Release, 1, {22, 20}}};
  ASSERT_EQ(in.pointerEvents().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(in.pointerEvents()[i].kind, expected[i].kind);
    EXPECT_EQ(in.pointerEvents()[i].fingerId, expected[i].finger);
    EXPECT_EQ(in.pointerEvents()[i].position, expected[i].at);
  }
  in.touchUp(0, {12, 10});
  in.beginFrame();
  ASSERT_EQ(in.pointerEvents().size(), 1u);
  EXPECT_EQ(in.pointerEvents()[0].kind, Kind::Release);
  EXPECT_EQ(in.pointerEvents()[0].fingerId, 0);
}

// A claimed finger (a banner took its press) is gone from the game until it lifts; the other
// fingers go on, and the same finger's next touch is the game's again.
TEST(InputTest, AClaimedFingerIsGoneFromTheGameUntilItLifts) {
  Input in;
  in.touchDown(0, {10, 10});
  in.touchDown(1, {20, 20});
  in.beginFrame();
  in.claim(1);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].fingerId, 0);
  ASSERT_EQ(in.pointerEvents().size(), 1u);
  EXPECT_EQ(in.pointerEvents()[0].fingerId, 0);

  in.touchMove(1, {25, 20});
  in.touchUp(1, {25, 20});
  in.touchUp(0, {10, 10});
  in.beginFrame();
  ASSERT_EQ(in.pointerEvents().size(), 1u);
  EXPECT_EQ(in.pointerEvents()[0].fingerId, 0);
  EXPECT_EQ(in.pointerEvents()[0].kind, PointerEvent::Kind::Release);

  in.touchDown(1, {30, 30});
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].fingerId, 1);
  EXPECT_EQ(in.touches()[0].phase, engine::TouchPhase::Began);
}

// What the on-screen controls hold lies over the backend's input: a held axis reads the
// control's value and the backend's again once let go; a key held both ways is one press that
// ends when the last one lets go.
TEST(InputTest, ControlHoldsLieOverTheBackendsAxesAndKeys) {
  Input in;
  in.setAxis("Horizontal", 0.5f);
  in.setKey("Space", true);
  in.beginFrame();
  EXPECT_TRUE(in.keyDown("Space"));
  in.beginFrame();

  in.setControlHolds({{{"Horizontal", -1.0f}}, {"Space", "LeftControl"}});
  EXPECT_EQ(in.axis("Horizontal"), -1.0f);
  EXPECT_EQ(in.axis("Vertical"), 0.0f);
  EXPECT_TRUE(in.keyDown("LeftControl")) << "a control's key goes down in the frame it is held";
  EXPECT_FALSE(in.keyDown("Space")) << "already down by the backend";
  in.beginFrame();
  EXPECT_FALSE(in.keyDown("LeftControl"));

  in.setKey("Space", false);
  in.beginFrame();
  EXPECT_TRUE(in.key("Space")) << "the control still holds it";
  EXPECT_FALSE(in.keyUp("Space"));

  in.setControlHolds({});
  EXPECT_EQ(in.axis("Horizontal"), 0.5f) << "the backend's value shows again";
  EXPECT_TRUE(in.keyUp("Space"));
  EXPECT_TRUE(in.keyUp("LeftControl"));
  in.beginFrame();
  EXPECT_FALSE(in.keyUp("Space"));
}

// Losing focus takes every finger away (the GUI hears a cancel, not a release) and lets go of
// every key, axis and control hold; gaining it back changes nothing.
TEST(InputTest, LosingFocusCancelsTouchesAndReleasesEverything) {
  Input in;
  in.touchDown(0, {10, 10});
  in.touchDown(1, {30, 30});
  in.setKey("LeftControl", true);
  in.setAxis("Vertical", 1.0f);
  in.beginFrame();
  in.setControlHolds({{{"Fire1", 1.0f}}, {"Space"}});
  in.touchUp(1, {30, 30});
  in.beginFrame();

  in.onFocus(true);
  EXPECT_EQ(in.touchCount(), 2);
  in.onFocus(false);
  EXPECT_EQ(in.touchCount(), 0);
  ASSERT_EQ(in.pointerEvents().size(), 2u);
  EXPECT_EQ(in.pointerEvents()[0].kind, PointerEvent::Kind::Release) << "finger 1 came up first";
  EXPECT_EQ(in.pointerEvents()[1].kind, PointerEvent::Kind::Cancel);
  EXPECT_EQ(in.pointerEvents()[1].fingerId, 0);
  for (const char* axis : {"Vertical", "Fire1"}) {
    EXPECT_EQ(in.axis(axis), 0.0f) << axis;
  }
  for (const char* key : {"LeftControl", "Space"}) {
    EXPECT_FALSE(in.key(key)) << key;
    EXPECT_TRUE(in.keyUp(key)) << key;
  }

  in.touchMove(0, {50, 50});
  in.touchUp(0, {50, 50});
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0) << "the cancelled finger's late events are noise";
  EXPECT_TRUE(in.pointerEvents().empty());
}

}  // namespace

namespace {

// Whatever feeds an axis (a backend, a script, an on-screen control), it reads finite and
// bounded: the joystick's from -1 to 1, the touch pad's within the axis limit.
TEST(InputTest, AxesReadFiniteAndBoundedWhateverFeedsThem) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* axis;
    float fed;
    float reads;
  } kCases[] = {
      {"Horizontal", 10.0f, 1.0f},
      {"Vertical", -1e30f, -1.0f},
      {"Horizontal", 0.25f, 0.25f},
      {"Vertical", std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {"Mouse X", 1e37f, Input::kAxisLimit},
      {"Mouse Y", -inf, 0.0f},
      {"Mouse X", -3.5f, -3.5f},
      {"Fire1", 1e20f, Input::kAxisLimit},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.axis) + " fed " + std::to_string(c.fed));
    Input backend;
    backend.setAxis(c.axis, c.fed);
    EXPECT_EQ(backend.axis(c.axis), c.reads);
    Input control;
    engine::ControlHolds holds;
    holds.axes[c.axis] = c.fed;
    control.setControlHolds(holds);
    EXPECT_EQ(control.axis(c.axis), c.reads);
  }
}

}  // namespace
