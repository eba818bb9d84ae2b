#include "bench/ChaseScene.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "state/GameState.h"
#include "wildlife/MarineTroopHitDownToRun.h"

namespace bench {
namespace {

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "content";

const engine::Content& content() {
  static const engine::Content loaded =
      engine::ContentLoader::load(kContent, {STAGBOW_GENERATED_CONTENT});
  return loaded;
}

constexpr float kInner = 11.0f;         // metres from the archer; the wolves wake within 14 m
constexpr float kOuter = 13.5f;         // metres
constexpr float kGolden = 2.39996323f;  // radians between neighbours, so the ring fills evenly

}  // namespace

ChaseScene::ChaseScene(int wolves) {
  GameState::resetToProgramStart();
  world_.log().setKeepInMemory(false);
  world_.setAssets(content().assets);
  world_.setBuildList(content().buildList);
  runner_ = std::make_unique<platform::HeadlessRunner>(world_, 1);
  world_.start(*world_.buildList().indexOf("Sandbox"));

  engine::Ref<engine::SceneObject> source = world_.find("Wolf");
  if (!source) {
    throw std::runtime_error("the Sandbox has no Wolf to copy");
  }
  const engine::Vector3 archer = world_.findWithTag("Player")->transform().position();
  const engine::Terrain& ground = *engine::Terrain::activeTerrain(world_);
  for (int i = 0; i < wolves; ++i) {
    const float angle = kGolden * static_cast<float>(i);
    // The radius cycles through 97 evenly spaced steps: i = 0 gives 11 m, 48 gives 12.25 m, 96
    // gives 13.5 m, and 97 starts again at 11 m.
    const float radius = kInner + (kOuter - kInner) * static_cast<float>(i % 97) / 96.0f;
    engine::Vector3 p =
        archer + engine::Vector3{radius * std::sin(angle), 0, radius * std::cos(angle)};
    // The sampled height is relative to the terrain object, so its own y is added to get a world
    // height.
    p.y = ground.sampleHeight(p) + ground.transform().position().y;
    const engine::Quaternion facing =
        engine::Quaternion::lookRotation(archer - p, engine::Vector3::up());
    engine::SceneObject& wolf = world_.instantiate(*source, p, facing);
    // The new name keeps the clones out of the search for "Wolf" below, which must find only the
    // original.
    wolf.setName("Wolf" + std::to_string(i));
    starts_.push_back({&wolf.transform(), p, facing});
    chasers_.push_back(&*wolf.getComponent<MarineTroopHitDownToRun>());
  }
  // Only the generated wolves stay: the scene's own animals would patrol and add to the figures.
  for (const char* animal : {"Wolf", "Deer1", "Deer2", "Deer5", "Stag3"}) {
    if (engine::Ref<engine::SceneObject> o = world_.find(animal)) {
      world_.destroyNow(*o);
    }
  }
  // The wolves wake in the first frame and their chase sets up in the second.
  frame();
  frame();
  // Those two frames may already have moved the wolves.
  reset();
}

void ChaseScene::reset() {
  for (const Start& s : starts_) {
    s.transform->setPosition(s.position);
    s.transform->setRotation(s.rotation);
    if (engine::Ref<engine::Rigidbody> body =
            s.transform->object().getComponent<engine::Rigidbody>()) {
      body->movePosition(s.position);
    }
  }
}

}  // namespace bench
