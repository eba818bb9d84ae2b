/*
 * Loads a scene in the background while the panel is visible and holds it back until isPlayClick
 * allows the switch. setUp and LoadButton both start the same routine, which polls the load once
 * per frame; PlayNow, run by timer or by content, sets the flag that the routine waits for.
 */
#include "ads/interstitial/AsyncOperationProgressExample.h"

#include <charconv>
#include <memory>
#include <utility>

#include "engine/core/CharConv.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoad.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<AsyncOperationProgressExample>();

// The shortest text that reads back as the same number ("0", "0.9").
std::string shortest(float value) {
  // The longest shortest form of a float takes far fewer than 32 characters. The text is not
  // null-terminated, hence the string built from two pointers.
  char buffer[32];
  const auto end = engine::toChars(buffer, buffer + sizeof buffer, value).ptr;
  return {buffer, end};
}

}  // namespace

void AsyncOperationProgressExample::describe(
    engine::ComponentTypeBuilder<AsyncOperationProgressExample>& t) {
  t.name("AsyncOperationProgressExample")
      .field("isPlayClick", &AsyncOperationProgressExample::isPlayClick)
      .field("SceneName", &AsyncOperationProgressExample::SceneName)
      .operation("LoadButton", &AsyncOperationProgressExample::LoadButton)
      .operation("PlayNow", &AsyncOperationProgressExample::PlayNow);
}

void AsyncOperationProgressExample::setUp() {
  startRoutine(LoadScene(SceneName));
  // Nothing here clears isPlayClick again, so a LoadButton after the delay switches scenes as soon
  // as its load is ready.
  schedule("PlayNow", kPlayAfterSeconds);
}

void AsyncOperationProgressExample::LoadButton(const std::string& name) {
  startRoutine(LoadScene(name));
}

void AsyncOperationProgressExample::PlayNow() {
  isPlayClick = true;
}

// The name is taken by value: the routine outlives the call that started it, and a reference could
// dangle after the first co_await.
engine::Routine AsyncOperationProgressExample::LoadScene(std::string name) {
  co_await engine::nextFrame();
  const std::shared_ptr<engine::SceneLoad> load = world().loadSceneInBackground(name);
  load->setAllowSceneActivation(false);
  world().log().write("Pro :" + shortest(load->progress()));
  while (!load->isDone()) {
    // A load held back stops at 0.9, so waiting for 1.0 before allowing activation would never
    // end.
    if (load->progress() >= 0.9f && isPlayClick) {
      load->setAllowSceneActivation(true);
    }
    co_await engine::nextFrame();
  }
  // An unknown scene is done at once (the loader logged it) and replaced nothing.
  if (load->progress() >= 1.0f) {
    object().setActive(false);
  }
}
