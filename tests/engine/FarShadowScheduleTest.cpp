/*
 * Plays short runs of frames against a shadow schedule and checks which of them draw a new far map
 * and which reuse the last one. Each frame asks due() with the map wanted now and then reports
 * back through drawn() or kept(), while a frame without shadows calls forget() instead. The next
 * answer depends on that report, so the calls must stay paired and in frame order.
 */
#include "engine/render/FarShadowSchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

ShadowCascades::Map mapAt(float x) {
  ShadowCascades::Map map;
  map.viewProjection = Matrix4::identity();
  // Clip space is two units wide, so a shift of 0.2 here is a tenth of the map's width.
  map.viewProjection.m[12] = x;  // the map's centre, moved across it
  map.texelMetres = 0.05f;
  return map;
}

// One frame: D draws the far map, K keeps the last one, - draws none.
std::string run(FarShadowSchedule& schedule, const std::vector<float>& shifts,
                const std::string& without = "") {
  std::string drawn;
  for (std::size_t i = 0; i < shifts.size(); ++i) {
    // Frames past the end of `without` have shadows, so "D-" blanks only the second frame.
    if (i < without.size() && without[i] == '-') {
      schedule.forget();
      drawn += '-';
      continue;
    }
    const ShadowCascades::Map now = mapAt(shifts[i]);
    if (schedule.due(now)) {
      schedule.drawn(now);
      drawn += 'D';
    } else {
      schedule.kept();
      drawn += 'K';
    }
  }
  return drawn;
}

TEST(FarShadowScheduleTest, DrawsEveryOtherFrameAndAtOnceWhenTheViewMovesOnOrWasWithout) {
  const struct {
    const char* what;
    std::vector<float> shifts;
    std::string without;
    std::string drawn;
  } kCases[] = {
      {"a still view", {0, 0, 0, 0, 0}, "", "DKDKD"},
      {"a slow walk", {0, 0.01f, 0.02f, 0.03f, 0.04f}, "", "DKDKD"},
      {"a turn past a twentieth of the map", {0, 0.2f, 0.2f, 0.2f}, "", "DDKD"},
      {"the camera placed anew", {0, 5, 5}, "", "DDK"},
      {"frames without shadows between", {0, 0, 0, 0}, "D-", "D-DK"},
  };
  for (const auto& c : kCases) {
    // A new schedule has nothing drawn yet, which is why every expected string starts with D.
    FarShadowSchedule schedule;
    EXPECT_EQ(run(schedule, c.shifts, c.without), c.drawn) << c.what;
  }
}

TEST(FarShadowScheduleTest, TheMapLookedUpIsTheOneLastDrawn) {
  FarShadowSchedule schedule;
  schedule.drawn(mapAt(0.0f));
  ASSERT_FALSE(schedule.due(mapAt(0.05f)));
  schedule.kept();
  // The lookup must use the matrix the stored depths were drawn with; the newer one would shift
  // the shadows.
  EXPECT_EQ(schedule.map().viewProjection.m[12], 0.0f);
  // The same small shift is due now only because a frame has been kept since the last draw.
  ASSERT_TRUE(schedule.due(mapAt(0.05f)));
  schedule.drawn(mapAt(0.05f));
  EXPECT_EQ(schedule.map().viewProjection.m[12], 0.05f);
}

}  // namespace
}  // namespace engine
