#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/World.h"

using engine::Vector3;

namespace {

constexpr int kResolution = 257;
constexpr float kSize = 512.0f;   // metres across
constexpr float kRelief = 40.0f;  // metres from the lowest to the highest ground
constexpr int kAnimals = 200;
constexpr int kCrates = 100;
constexpr float kDt = 1.0f / 60.0f;  // seconds per frame

// A level-sized scene: rolling terrain, 200 animal capsules on it and 100 boxes (or, to show
// what the colliders cost each query, the terrain alone).
class Level {
 public:
  explicit Level(bool populated = true) {
    std::vector<float> heights;
    for (int z = 0; z < kResolution; ++z) {
      for (int x = 0; x < kResolution; ++x) {
        const float fx = static_cast<float>(x);
        const float fz = static_cast<float>(z);
        heights.push_back(0.5f + 0.3f * std::sin(fx * 0.05f) * std::cos(fz * 0.07f) +
                          0.15f * std::sin(fx * 0.21f + fz * 0.13f));
      }
    }
    engine::SceneObject& ground = world.createObject("Terrain");
    ground.transform().setPosition({-kSize / 2, 0, -kSize / 2});
    terrain = &ground.addComponent<engine::Terrain>();
    terrain->terrainData = std::make_shared<const engine::TerrainData>(
        "hills", kResolution, std::move(heights), Vector3{kSize, kRelief, kSize});
    ground.addComponent<engine::TerrainCollider>();

    for (int i = 0; i < (populated ? kAnimals : 0); ++i) {
      engine::SceneObject& animal = world.createObject("Stag");
      animal.transform().setPosition(onGround(randomSpot()));
      auto& capsule = animal.addComponent<engine::CapsuleCollider>();
      capsule.center = {0, 1, 0};
      animals.push_back(&animal.addComponent<engine::Rigidbody>());
      animals.back()->useGravity = false;
      animals.back()->setConstraints(engine::RigidbodyConstraints::FreezeAll);
    }
    std::uniform_real_distribution<float> edge(1, 4);
    for (int i = 0; i < (populated ? kCrates : 0); ++i) {
      engine::SceneObject& crate = world.createObject("Rock");
      const Vector3 size{edge(random), edge(random), edge(random)};
      crate.transform().setPosition(onGround(randomSpot()) + Vector3{0, size.y / 4, 0});
      crate.addComponent<engine::BoxCollider>().size = size;
    }
    engine::SceneObject& player = world.createObject("Player");
    player.transform().setPosition(onGround(Vector3::zero()));
    controller = &player.addComponent<engine::CharacterController>();
    world.runFrame(kDt);
  }

  engine::PhysicsWorld& physics() { return engine::PhysicsWorld::of(world); }
  Vector3 randomSpot() {
    std::uniform_real_distribution<float> across(-kSize / 2 + 10, kSize / 2 - 10);
    return {across(random), 0, across(random)};
  }
  Vector3 onGround(Vector3 p) { return {p.x, terrain->sampleHeight(p), p.z}; }

  engine::World world;
  engine::Terrain* terrain = nullptr;
  engine::CharacterController* controller = nullptr;
  std::vector<engine::Rigidbody*> animals;
  std::mt19937 random{7};
};

// A shot: from a camera's height over the ground, level-ish, with no length limit.
void BM_RaycastShot(benchmark::State& state) {
  Level level;
  std::uniform_real_distribution<float> turn(0, 2 * engine::MathUtil::kPi);
  std::uniform_real_distribution<float> pitch(-0.15f, 0.05f);
  std::vector<std::pair<Vector3, Vector3>> rays;
  for (int i = 0; i < 1024; ++i) {
    const float a = turn(level.random);
    rays.emplace_back(level.onGround(level.randomSpot()) + Vector3{0, 1.7f, 0},
                      Vector3{std::sin(a), pitch(level.random), std::cos(a)});
  }
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    engine::RaycastHit hit;
    const auto& [origin, direction] = rays[i++ % rays.size()];
    hits += level.physics().raycast(origin, direction, hit) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastShot);

// Terrain height under a point: a short ray straight down. Argument 0: the terrain alone.
void BM_RaycastDown(benchmark::State& state) {
  Level level(state.range(0) != 0);
  std::vector<Vector3> origins;
  origins.reserve(1024);
  for (int i = 0; i < 1024; ++i) {
    origins.push_back(level.randomSpot() + Vector3{0, kRelief + 10, 0});
  }
  std::size_t i = 0;
  for (auto _ : state) {
    engine::RaycastHit hit;
    benchmark::DoNotOptimize(
        level.physics().raycast(origins[i++ % origins.size()], Vector3::down(), hit, 100));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastDown)->Arg(1)->Arg(0);

// One ray in a frame in which every animal moved: the lazy update of 200 capsules is paid.
void BM_RaycastAfterEveryAnimalMoved(benchmark::State& state) {
  Level level;
  float t = 0;
  for (auto _ : state) {
    t += kDt;
    for (engine::Rigidbody* animal : level.animals) {
      animal->transform().translate({0.05f * std::sin(t), 0, 0.05f * std::cos(t)});
    }
    engine::RaycastHit hit;
    benchmark::DoNotOptimize(level.physics().raycast({0, kRelief + 10, 0}, Vector3::down(), hit));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAfterEveryAnimalMoved);

// The player walking over the hills: one frame's move with gravity, turning now and then.
void BM_CharacterControllerMove(benchmark::State& state) {
  Level level;
  engine::CharacterController& cc = *level.controller;
  const Vector3 gravity = level.physics().gravity();
  Vector3 fall;
  float heading = 0;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 120 == 0) {
      heading += 2.1f;
      if (cc.transform().position().magnitude() > kSize / 3) {
        cc.transform().setPosition(level.onGround(Vector3::zero()));
      }
    }
    if (!cc.isGrounded()) {
      fall += gravity * kDt;
    }
    const Vector3 walk{6 * std::sin(heading), 0, 6 * std::cos(heading)};
    cc.move((walk + fall + gravity) * kDt);
    if (cc.isGrounded()) {
      fall = Vector3::zero();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterControllerMove);

// A frame's physics step while every animal follows the terrain with a physics move.
void BM_PhysicsStepWithAnimalMoves(benchmark::State& state) {
  Level level;
  float t = 0;
  for (auto _ : state) {
    t += kDt;
    for (engine::Rigidbody* animal : level.animals) {
      const Vector3 p = animal->position();
      animal->movePosition(
          level.onGround(p + Vector3{0.05f * std::sin(t), 0, 0.05f * std::cos(t)}));
    }
    level.physics().physicsStep(level.world);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepWithAnimalMoves);

// A downward ray in a frame in which all 200 animals moved, against one when nothing moved,
// timed alike in alternation (the moves are not timed). The animals move as the game's do, by
// physics moves that the physics step applies; moved_by_transform_rays_per_s is the rate when
// they are moved by their transforms instead, so that the ray pays for bringing them up to date.
void BM_RaycastMovedRatio(benchmark::State& state) {
  Level level;
  std::vector<Vector3> origins;
  origins.reserve(1024);
  for (int i = 0; i < 1024; ++i) {
    origins.push_back(level.randomSpot() + Vector3{0, kRelief + 10, 0});
  }
  using Clock = std::chrono::steady_clock;
  std::size_t i = 0;
  auto ray = [&] {
    engine::RaycastHit hit;
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(
        level.physics().raycast(origins[i++ % origins.size()], Vector3::down(), hit, 100));
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  };
  double stillNs = 0;
  double movedNs = 0;
  double translatedNs = 0;
  float t = 0;
  for (auto _ : state) {
    stillNs += ray();
    t += kDt;
    const Vector3 step{0.05f * std::sin(t), 0, 0.05f * std::cos(t)};
    for (engine::Rigidbody* animal : level.animals) {
      animal->movePosition(animal->position() + step);
    }
    level.physics().physicsStep(level.world);
    movedNs += ray();
    for (engine::Rigidbody* animal : level.animals) {
      animal->transform().translate(-step);
    }
    translatedNs += ray();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["still_rays_per_s"] = 1e9 * n / stillNs;
  state.counters["moved_rays_per_s"] = 1e9 * n / movedNs;
  state.counters["moved_by_transform_rays_per_s"] = 1e9 * n / translatedNs;
  state.counters["ratio"] = movedNs / stillNs;
}
BENCHMARK(BM_RaycastMovedRatio);

}  // namespace
