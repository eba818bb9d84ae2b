// The animation alone. Counters (per item, in ns):
//   BM_AnimatedFrame / AllSeen / AnimationPass  100 models of 50 clips, driven as the archer is
//   BM_AnimChase/N       the animation's share of a chase frame over N of the game's wolves: the
//                        clip calls a chasing wolf makes in its step and the animation pass, each
//                        after a whole frame has run (so the caches hold what a frame leaves)
//   BM_AnimChaseGrowth   that share per wolf at 100 and at 10,000 wolves, and their ratio
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/ChaseScene.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/assets/AnimationClip.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "wildlife/MarineTroopHitDownToRun.h"

namespace {

using engine::Animation;
using engine::AnimationClip;

constexpr int kModels = 100;
constexpr int kClips = 50;  // states per model, as many as the archer has
constexpr int kKeys = 16;   // per curve
constexpr int kUpperLayerClips = 10;
constexpr double kFrame = 1.0 / 60.0;

// A 20-bone biped, parent before child.
const std::vector<std::string>& bonePaths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> p{"Bip01", "Bip01/Pelvis", "Bip01/Pelvis/Spine",
                               "Bip01/Pelvis/Spine/Spine1"};
    const std::string chest = "Bip01/Pelvis/Spine/Spine1";
    p.push_back(chest + "/Neck");
    p.push_back(chest + "/Neck/Head");
    for (const char* side : {"L", "R"}) {
      std::string arm = chest + "/" + side + " Clavicle";
      for (const char* part : {"", "/UpperArm", "/Forearm", "/Hand"}) {
        arm += part;
        p.push_back(arm);
      }
      std::string leg = std::string("Bip01/Pelvis/") + side + " Thigh";
      for (const char* part : {"", "/Calf", "/Foot"}) {
        leg += part;
        p.push_back(leg);
      }
    }
    return p;
  }();
  return paths;
}

std::vector<std::shared_ptr<const AnimationClip>> makeClips() {
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  for (int c = 0; c < kClips; ++c) {
    const float length = 1.0f + 0.25f * static_cast<float>(c % 4);
    auto clip =
        std::make_shared<AnimationClip>("clip" + std::to_string(c), length, engine::WrapMode::Loop);
    for (std::size_t b = 0; b < bonePaths().size(); ++b) {
      std::vector<AnimationClip::Key<engine::Vector3>> positions;
      std::vector<AnimationClip::Key<engine::Quaternion>> rotations;
      for (int k = 0; k < kKeys; ++k) {
        const float t = length * static_cast<float>(k) / (kKeys - 1);
        const float phase = t + static_cast<float>(b + c);
        positions.push_back({t, {0.01f * std::sin(phase), 0.1f, 0.01f * std::cos(phase)}});
        rotations.push_back({t, engine::Quaternion::euler(10 * std::sin(phase), 0, 5 * phase)});
      }
      clip->addPositionKeys(bonePaths()[b], std::move(positions));
      clip->addRotationKeys(bonePaths()[b], std::move(rotations));
    }
    clips.push_back(std::move(clip));
  }
  return clips;
}

// Drives a model as the game drives the archer: a base clip that cross-fades to another every
// half second, and now and then a shot on an upper layer.
class Driver : public engine::Behaviour {
 public:
  Driver(Animation& animation, int offset) : animation_(animation), offset_(offset) {}
  void step() override {
    const auto frame = static_cast<int>(world().time().frameCount()) + offset_;
    if (frame % 30 == 0) {
      animation_->crossFade("clip" + std::to_string(frame / 30 % (kClips - kUpperLayerClips)),
                            0.3f);
    }
    if (frame % 90 == 0) {
      animation_->play("clip" + std::to_string(kClips - 1 - frame / 90 % kUpperLayerClips));
    }
  }

 private:
  engine::Ref<Animation> animation_;
  int offset_;
};

void buildModels(engine::World& world) {
  const auto clips = makeClips();
  for (int m = 0; m < kModels; ++m) {
    engine::SceneObject& model = world.createObject("Model" + std::to_string(m));
    for (const std::string& path : bonePaths()) {
      const std::size_t slash = path.rfind('/');
      engine::Transform& parent = slash == std::string::npos
                                      ? model.transform()
                                      : *model.transform().find(path.substr(0, slash));
      engine::SceneObject& bone = world.createObject(path.substr(slash + 1));
      bone.transform().setParent(&parent, false);
    }
    Animation& a = model.addComponent<Animation>();
    a.setClips(clips);
    for (int c = kClips - kUpperLayerClips; c < kClips; ++c) {
      engine::AnimationState& s = a["clip" + std::to_string(c)];
      s.setLayer(1);
      s.setWrapMode(engine::WrapMode::Once);
    }
    model.addComponent<Driver>(a, m);
  }
  world.runFrames(120, kFrame);  // past the first binds and into steady fading
}

// One whole frame of 100 animated models (their drivers' clip calls included).
void BM_AnimatedFrame(benchmark::State& state) {
  engine::World world;
  buildModels(world);
  for (auto _ : state) {
    world.runFrame(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_AnimatedFrame)->Unit(benchmark::kMicrosecond);

// The same frame with every bone's world pose read after it, as a renderer drawing every model
// does: the poses the pass holds back all go in.
void BM_AnimatedFrameAllSeen(benchmark::State& state) {
  engine::World world;
  buildModels(world);
  std::vector<engine::Transform*> bones;
  for (const auto& o : world.objects()) {
    if (o->transform().parent()) {
      bones.push_back(&o->transform());
    }
  }
  for (auto _ : state) {
    world.runFrame(kFrame);
    for (engine::Transform* b : bones) {
      benchmark::DoNotOptimize(b->position());
    }
  }
  state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_AnimatedFrameAllSeen)->Unit(benchmark::kMicrosecond);

// The animation pass alone: times, fades and the poses held back of 100 models.
void BM_AnimationPass(benchmark::State& state) {
  engine::World world;
  buildModels(world);
  engine::AnimationSystem& system = engine::AnimationSystem::of(world);
  for (auto _ : state) {
    system.animate(world);
  }
  state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_AnimationPass)->Unit(benchmark::kMicrosecond);

// The time this thread has run: a loaded machine that takes the core away does not count.
double threadNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// A chase scene with each wolf's model Animation at hand, as the chase keeps it.
class AnimatedChase {
 public:
  explicit AnimatedChase(int wolves) : scene_(wolves) {
    for (MarineTroopHitDownToRun* c : scene_.chasers()) {
      wolves_.push_back({&*c->model->object().getComponent<Animation>(), c->moveAnim->name(),
                         c->attackAnim->name()});
    }
  }

  int wolves() const { return scene_.wolves(); }

  // Nanoseconds of the animation's share of one frame, measured after a whole frame.
  double measure() {
    if (++frames_ % bench::ChaseScene::kFramesBetweenResets == 0) {
      scene_.reset();
    }
    scene_.frame();
    const double start = threadNanoseconds();
    for (const Wolf& w : wolves_) {
      // The calls of a chasing wolf's step, in its order.
      Animation& m = *w.animation;
      m.play(w.move);
      m[w.attack].setWrapMode(engine::WrapMode::Loop);
      benchmark::DoNotOptimize(m.isPlaying("hit1") || m.isPlaying("fallBack") ||
                               m.isPlaying("fallToFace"));
      m.stop(w.attack);
      m.play(w.move);
    }
    engine::AnimationSystem::of(scene_.world()).animate(scene_.world());
    return threadNanoseconds() - start;
  }

 private:
  struct Wolf {
    Animation* animation;
    std::string move;
    std::string attack;
  };
  bench::ChaseScene scene_;
  std::vector<Wolf> wolves_;
  int frames_ = 0;
};

void BM_AnimChase(benchmark::State& state) {
  AnimatedChase chase(static_cast<int>(state.range(0)));
  double total = 0;
  for (auto _ : state) {
    total += chase.measure();
  }
  state.counters["per_wolf_ns"] =
      total / static_cast<double>(state.iterations()) / static_cast<double>(chase.wolves());
}
BENCHMARK(BM_AnimChase)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// Both sizes in alternating blocks, so a noisy machine moves both alike.
void BM_AnimChaseGrowth(benchmark::State& state) {
  AnimatedChase few(100);
  AnimatedChase many(10000);
  double fewNs = 0;
  double manyNs = 0;
  for (auto _ : state) {
    for (int f = 0; f < bench::ChaseScene::kFramesBetweenResets; ++f) {
      fewNs += few.measure();
    }
    for (int f = 0; f < bench::ChaseScene::kFramesBetweenResets; ++f) {
      manyNs += many.measure();
    }
  }
  const double frames =
      static_cast<double>(state.iterations()) * bench::ChaseScene::kFramesBetweenResets;
  const double perFew = fewNs / frames / 100;
  const double perMany = manyNs / frames / 10000;
  state.counters["per_wolf_ns_at_100"] = perFew;
  state.counters["per_wolf_ns_at_10000"] = perMany;
  state.counters["ratio"] = perMany / perFew;
}
BENCHMARK(BM_AnimChaseGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
