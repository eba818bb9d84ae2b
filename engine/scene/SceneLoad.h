#pragma once

namespace engine {

// A scene load in the background. Its progress stops at 0.9 until activation is allowed; the
// new scene then replaces the current one at the end of that frame, and the load is done at
// progress 1. When several are allowed in one frame the one started first wins. A load that
// another scene load overtakes ends with the scene that started it: done, short of 1.
class SceneLoad {
 public:
  explicit SceneLoad(int buildIndex) : buildIndex_(buildIndex) {}

  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  void setAllowSceneActivation(bool allow) { allow_ = allow; }

 private:
  friend class SceneLoader;
  int buildIndex_;
  float progress_ = 0;
  bool done_ = false;
  bool allow_ = true;
};

}  // namespace engine
