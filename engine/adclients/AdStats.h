#pragma once

namespace engine::ads {

// What one network did in a run, for the end-of-run summary: load requests, full-screen ads and
// banners that came on screen, loads and shows that failed, rewards granted.
struct AdStats {
  int requested = 0;
  int shown = 0;  // full-screen ads
  int bannersShown = 0;
  int failed = 0;
  int rewarded = 0;
};

}  // namespace engine::ads
