#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/Device.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Input.h"
#include "engine/scene/SceneLoad.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Time.h"

namespace engine {

class World;
class Store;
class AssetLibrary;

// Owns every scene object and runs the frame. One thread runs everything, in this order:
//
//  1. input is polled; time advances (frame time = real or fixed step x time scale); focus
//     changes (a loss cancels every touch and releases keys and axes, and once the behaviours
//     have heard of it saves the store: a game in the background may be killed without
//     warning) and low-memory notices raised since the last frame are delivered; the on-screen
//     controls read the touches;
//  2. setUp() of every behaviour that is enabled on an active object and has not run it yet,
//     in creation order (so a behaviour enabled later gets its set-up then);
//  3. the physics step;
//  4. step() of every set-up, enabled behaviour of an active object, in creation order;
//  5. timed callbacks that are due, in due order (ties in scheduling order), then waiting
//     routines resume; callbacks and routines started during this phase wait for a later frame;
//  6. afterStep(), then animation;
//  7. rendering;
//  8. GUI passes (the Gui system): layout, one per pointer press or release, repaint;
//  9. end of frame: destructions that are due, then a requested scene load (the last request
//     of the frame wins): objects not kept across loads are destroyed with their timed
//     callbacks and routines, the new scene is built and its behaviours get onLoad(). An
//     activity indicator running at a load stops at the end of the new scene's first frame.
//
// Every behaviour callback is guarded: an exception ends that call, one log line names the
// behaviour, the operation, the object and what went wrong, and the frame goes on. Set-up and
// on-load run once even when they end that way; the other callbacks run again next time.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Log& log() { return log_; }
  Time& time() { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  Device& device() { return device_; }
  Screen& screen() { return screen_; }
  // The persistent key-value store; in memory only until the program gives the world a file.
  Store& store() { return *store_; }
  void setStore(std::unique_ptr<Store> store);
  // Content assets by name and resources loaded by name at run time.
  AssetLibrary& assets() { return *assets_; }
  void setAssets(std::shared_ptr<AssetLibrary> assets);

  // While one exists, on-load hooks wait until the whole tree is built (content loading).
  class BuildScope {
   public:
    explicit BuildScope(World& world) : world_(world) { ++world_.building_; }
    ~BuildScope() { --world_.building_; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };

  // --- objects ---
  SceneObject& createObject(std::string name);
  // A copy of an object and its subtree, at the root of the scene. References inside the
  // original's tree point at the copy's matching parts.
  SceneObject& instantiate(const SceneObject& original);
  SceneObject& instantiate(const SceneObject& original, Vector3 position, Quaternion rotation);
  // Destroys the object and its subtree at the end of the frame in which the delay has passed.
  void destroy(SceneObject& object, float delaySeconds = 0);
  // Destroys at once: every Ref to the subtree reads as destroyed from now on.
  void destroyNow(SceneObject& object);
  // The object's whole tree (from its root) survives scene loads.
  void keepAcrossLoads(SceneObject& object);

  // Look-ups among active objects only, in creation order.
  Ref<SceneObject> find(std::string_view name) const;
  Ref<SceneObject> findWithTag(std::string_view tag) const;
  std::vector<Ref<SceneObject>> findAllWithTag(std::string_view tag) const;
  // The same objects as findAllWithTag, without a copy or a look at each object: kept from one
  // call to the next while no object is created, destroyed, retagged, activated or moved to
  // another parent. Read it before any such change; it is not to be kept.
  const std::vector<SceneObject*>& activeWithTag(std::string_view tag) const;
  template <class T>
  std::vector<Ref<T>> findComponents(bool includeInactive = false) const;
  template <class T>
  Ref<T> findComponent(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  // Every component that is a T or derives from it (all cameras, all renderers, ...), in object
  // creation order and, within an object, in the order they were added. The list is made on
  // the first call and then kept as components are added, so asking again costs no scan. It
  // holds the components of inactive objects too, and a component destroyed during this frame
  // until the frame ends: check alive() and object().activeInHierarchy() as the use needs.
  template <class T>
  const std::vector<T*>& componentsOfType() const;

  // --- scenes (kept by the scene loader) ---
  void setBuildList(BuildList list) { scenes_.setBuildList(std::move(list)); }
  const BuildList& buildList() const { return scenes_.buildList(); }
  // Builds a scene at once, replacing the current one; for the program's start and for tests.
  bool start(int buildIndex) { return scenes_.start(buildIndex); }
  // Requests a load at the end of this frame. An unknown index or name is logged and ignored.
  bool loadScene(int buildIndex) { return scenes_.loadScene(buildIndex); }
  bool loadScene(std::string_view name) { return scenes_.loadScene(name); }
  std::shared_ptr<SceneLoad> loadSceneInBackground(int buildIndex) {
    return scenes_.loadSceneInBackground(buildIndex);
  }
  std::shared_ptr<SceneLoad> loadSceneInBackground(std::string_view name) {
    return scenes_.loadSceneInBackground(name);
  }
  int activeSceneIndex() const { return scenes_.activeSceneIndex(); }
  std::string activeSceneName() const { return scenes_.activeSceneName(); }

  // Timed callbacks and waiting routines of the behaviours.
  Scheduler& scheduler() { return scheduler_; }

  // --- frames ---
  void runFrame(double realSeconds);
  void runFrames(int count, double realSeconds);

  template <class T>
  T& addSystem(std::unique_ptr<T> system);
  template <class T>
  T* system() const;

  // --- used by Behaviour and the engine systems ---
  void reportFailure(const Behaviour& b, std::string_view operation, std::string_view what,
                     bool missingReference);
  // Runs f(b) for every set-up, enabled behaviour of an active object whose class overrides
  // the callback, in creation order, each call guarded under the operation's name; behaviours
  // created meanwhile wait for the next round.
  template <class F>
  void forEachLiveBehaviour(ComponentType::Callback callback, std::string_view operation, F&& f);
  // Runs f, logging and swallowing what it throws; false when it threw.
  template <class F>
  bool guarded(const Behaviour& b, std::string_view operation, F&& f);

 private:
  friend class SceneObject;
  friend class SceneLoader;

  struct PendingDestroy {
    Ref<SceneObject> object;
    double due;
  };

  // The per-type lists of componentsOfType, one per asked type.
  struct TypeList {
    virtual ~TypeList() = default;
    virtual void add(Component& c) = 0;
    virtual void dropDestroyed() = 0;
  };
  template <class T>
  struct ListOf final : TypeList {
    std::vector<T*> items;
    bool sorted = true;
    void add(Component& c) override;
    void dropDestroyed() override;
  };

  // Creation order of two components: their objects', then the order they were added.
  static bool createdBefore(const Component& a, const Component& b) {
    const std::uint64_t objectA = a.object().serial_;
    const std::uint64_t objectB = b.object().serial_;
    return objectA != objectB ? objectA < objectB : a.serial_ < b.serial_;
  }
  std::vector<Behaviour*>& withCallback(ComponentType::Callback callback);
  void componentAdded(Component& c);
  void tagChanged(SceneObject& object, const std::string& old);
  // The objects with a tag, in creation order, made on the first look-up of the tag and kept
  // as tags change; destroyed objects are dropped at the end of the frame. `active` holds
  // those of them active in the hierarchy as of the hierarchy change count `activeRead`.
  struct TagList {
    std::vector<SceneObject*> objects;
    std::vector<SceneObject*> active;
    std::uint64_t activeRead = ~std::uint64_t{0};
    bool activeKnown = false;  // false after any change of `objects`
  };
  TagList& taggedObjects(std::string_view tag) const;
  void behaviourAdded(Behaviour& b);
  void objectActivated(SceneObject& object);
  void loadPending(SceneObject* root);
  void runLoadHook(Behaviour& b);
  void deliverDeviceNotices();
  void runSetUps();
  void runSteps();
  // Asks for what the stepper at `at` will read, when there is one due a step that holds
  // references: hop 0 its own fields, hop 1 its references' handles and targets' first lines,
  // hops 2 and 3 what a use of each live target reads (ComponentType.h).
  void readAheadOf(std::size_t at, std::size_t count, int hop) const;
  // How many steppers ahead of the one stepping runSteps asks for a behaviour's base fields,
  // and reads ahead with hops 0 to 3.
  static constexpr std::size_t kAskForBehaviour = 20;
  static constexpr std::size_t kReadAheadHops = 4;
  static constexpr std::size_t kHopDistance = 4;
  void endFrame();
  void retireTree(SceneObject& object);
  void compact();
  SceneObject& copyTree(const SceneObject& original, Transform* parent, class CloneMap& map);
  SceneObject& copyOne(const SceneObject& original, Transform* parent, class CloneMap& map);
  bool isLive(const Behaviour& b) const;
  // By index: a system may be added while the systems run (audio first used in a GUI pass).
  template <class F>
  void forEachSystem(F&& f);

  Log log_;
  Time time_;
  Random random_;
  Input input_;
  Device device_;
  Screen screen_;
  std::unique_ptr<Store> store_;
  std::shared_ptr<AssetLibrary> assets_;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Behaviour*> behaviours_;
  // Those of behaviours_ whose classes override step, afterStep, guiPass.
  std::vector<Behaviour*> steppers_;
  std::vector<Behaviour*> afterSteppers_;
  std::vector<Behaviour*> guiPassers_;
  // Of steppers_, how many hold references (Ref fields): without any, runSteps reads nothing
  // ahead.
  std::size_t readersAhead_ = 0;
  mutable std::vector<std::unique_ptr<TypeList>> typeLists_;  // by the type's id
  mutable std::vector<void*> systemsByType_;                  // found systems, by class
  // By tag, looked up without making a string; a reference to a list stays good as tags are
  // added.
  struct TagHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view tag) const {
      return std::hash<std::string_view>{}(tag);
    }
  };
  mutable std::unordered_map<std::string, TagList, TagHash, std::equal_to<>> tagged_;
  std::vector<Behaviour*> waitingSetUp_;  // creation order; set-up not run yet
  static std::size_t& nextSystemSlot() {
    static std::size_t next = 0;
    return next;
  }
  std::uint64_t serials_ = 0;  // objects and components, in creation order
  int building_ = 0;           // while > 0, on-load hooks wait until the whole tree exists
  std::vector<std::unique_ptr<EngineSystem>> systems_;

  Scheduler scheduler_{*this};
  SceneLoader scenes_{*this};
  std::vector<PendingDestroy> pendingDestroys_;
  bool needsCompaction_ = false;
  bool indicatorEndsAfterFrame_ = false;  // a load found the activity indicator running
};

template <class T>
void World::ListOf<T>::add(Component& c) {
  if (c.type().is(componentTypeOf<T>(), c, &componentIs<T>)) {
    T* item = static_cast<T*>(&c);
    if (!items.empty() && createdBefore(*item, *items.back())) {
      sorted = false;
    }
    items.push_back(item);
  }
}

template <class T>
void World::ListOf<T>::dropDestroyed() {
  std::erase_if(items, [](const T* c) { return !c->alive(); });
}

template <class T>
const std::vector<T*>& World::componentsOfType() const {
  static_assert(std::is_base_of_v<Component, T>);
  const std::size_t id = componentTypeOf<T>().id();
  if (id >= typeLists_.size()) {
    typeLists_.resize(id + 1);
  }
  if (!typeLists_[id]) {
    auto list = std::make_unique<ListOf<T>>();
    for (const auto& o : objects_) {
      for (const auto& c : o->components()) {
        list->add(*c);
      }
    }
    typeLists_[id] = std::move(list);
  }
  auto& list = static_cast<ListOf<T>&>(*typeLists_[id]);
  if (!list.sorted) {
    // A component added to an older object: rare, and put in its place once.
    std::stable_sort(list.items.begin(), list.items.end(),
                     [](const T* a, const T* b) { return createdBefore(*a, *b); });
    list.sorted = true;
  }
  return list.items;
}

template <class T>
std::vector<Ref<T>> World::findComponents(bool includeInactive) const {
  std::vector<Ref<T>> found;
  for (T* c : componentsOfType<T>()) {
    const SceneObject& o = c->object();
    if (o.alive() && c->alive() && (includeInactive || o.activeInHierarchy())) {
      found.emplace_back(c);
    }
  }
  return found;
}

template <class T>
Ref<T> World::findComponent(bool includeInactive) const {
  for (T* c : componentsOfType<T>()) {
    const SceneObject& o = c->object();
    if (o.alive() && c->alive() && (includeInactive || o.activeInHierarchy())) {
      return Ref<T>(c);
    }
  }
  return {};
}

template <class T>
T& World::addSystem(std::unique_ptr<T> system) {
  T& ref = *system;
  systems_.push_back(std::move(system));
  return ref;
}

template <class F>
void World::forEachSystem(F&& f) {
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    f(*systems_[i]);
  }
}

template <class T>
T* World::system() const {
  // Systems are only ever added, so a system once found stays the answer.
  static const std::size_t slot = nextSystemSlot()++;
  if (slot < systemsByType_.size() && systemsByType_[slot] != nullptr) {
    return static_cast<T*>(systemsByType_[slot]);
  }
  for (const auto& s : systems_) {
    if (auto* match = dynamic_cast<T*>(s.get())) {
      if (slot >= systemsByType_.size()) {
        systemsByType_.resize(slot + 1);
      }
      systemsByType_[slot] = match;
      return match;
    }
  }
  return nullptr;
}

inline bool World::isLive(const Behaviour& b) const {
  return b.enabled_ && b.liveInHierarchy();
}

template <class F>
void World::forEachLiveBehaviour(ComponentType::Callback callback, std::string_view operation,
                                 F&& f) {
  const std::vector<Behaviour*>& list = withCallback(callback);
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour& b = *list[i];
    if (b.setUpDone_ && isLive(b)) {
      guarded(b, operation, [&] { f(b); });
    }
  }
}

template <class F>
bool World::guarded(const Behaviour& b, std::string_view operation, F&& f) {
  try {
    f();
    return true;
  } catch (const MissingReference& e) {
    reportFailure(b, operation, e.what(), true);
  } catch (const std::exception& e) {
    reportFailure(b, operation, e.what(), false);
  }
  return false;
}

}  // namespace engine
