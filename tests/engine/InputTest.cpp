#include <gtest/gtest.h>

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

TEST(InputTest, OnlyTheFirstTouchActsAsThePointer) {
  Input in;
  in.touchDown(0, {10, 10});
  in.touchDown(1, {20, 20});
  in.touchUp(1, {20, 20});
  in.beginFrame();
  ASSERT_EQ(in.pointerEvents().size(), 1u);
  EXPECT_EQ(in.pointerEvents()[0].kind, PointerEvent::Kind::Press);
  in.touchUp(0, {12, 10});
  in.beginFrame();
  ASSERT_EQ(in.pointerEvents().size(), 1u);
  EXPECT_EQ(in.pointerEvents()[0].kind, PointerEvent::Kind::Release);
  EXPECT_EQ(in.pointerEvents()[0].position, (engine::Vector2{12, 10}));
}

}  // namespace
