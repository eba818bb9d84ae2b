#include "engine/scene/World.h"

#include <algorithm>

#include "engine/assets/AssetLibrary.h"
#include "engine/scene/internal/CloneMap.h"
#include "engine/store/Store.h"

namespace engine {
namespace {

World* currentWorld = nullptr;

}  // namespace

World::World()
    : store_(std::make_unique<Store>()),
      assets_(std::make_shared<AssetLibrary>()),
      previous_(currentWorld) {
  currentWorld = this;
  for (const EngineSystem::Maker& make : EngineSystem::everyWorld()) {
    systems_.push_back(make(*this));
  }
}

void World::setStore(std::unique_ptr<Store> store) {
  store_ = std::move(store);
}

void World::setAssets(std::shared_ptr<AssetLibrary> assets) {
  assets_ = std::move(assets);
}

World::~World() {
  for (RoutineEntry& r : routines_) {
    if (r.handle) {
      r.handle.destroy();
    }
  }
  // Objects go while the world they point at still exists.
  objects_.clear();
  currentWorld = previous_;
}

World& World::current() {
  if (currentWorld == nullptr) {
    throw MissingReference("no World is running");
  }
  return *currentWorld;
}

bool World::hasCurrent() {
  return currentWorld != nullptr;
}

// ---------------------------------------------------------------- objects

SceneObject& World::createObject(std::string name) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  return *objects_.back();
}

SceneObject& World::instantiate(const SceneObject& original) {
  return instantiate(original, original.transform().position(), original.transform().rotation());
}

SceneObject& World::instantiate(const SceneObject& original, Vector3 position,
                                Quaternion rotation) {
  CloneMap map;
  ++building_;
  SceneObject* copy = nullptr;
  try {
    copy = &copyTree(original, nullptr, map);
  } catch (...) {
    --building_;
    throw;
  }
  --building_;
  copy->transform().setPosition(position);
  copy->transform().setRotation(rotation);
  copy->transform().setLocalScale(original.transform().lossyScale());
  std::vector<SceneObject*> tree{copy};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (const auto& c : tree[i]->components()) {
      c->remapReferences(map);
    }
    for (Transform* child : tree[i]->transform().children()) {
      tree.push_back(&child->object());
    }
  }
  loadPending(copy);
  return *copy;
}

SceneObject& World::copyTree(const SceneObject& original, Transform* parent, CloneMap& map) {
  SceneObject& copy = createObject(original.name());
  map.add(original, copy);
  map.add(original.transform(), copy.transform());
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.active_ = original.active_;
  if (parent != nullptr) {
    copy.transform().setParent(parent, false);
  }
  copy.transform().setLocalPosition(original.transform().localPosition());
  copy.transform().setLocalRotation(original.transform().localRotation());
  copy.transform().setLocalScale(original.transform().localScale());
  for (std::size_t i = 0; i < original.components_.size(); ++i) {
    const Component& from = *original.components_[i];
    if (SceneObject::Cloner clone = original.cloners_[i]) {
      map.add(from, clone(from, copy));
    } else {
      log_.write("Cannot copy a " + engine::typeName(typeid(from)) + " of " + original.path());
    }
  }
  for (const Transform* child : original.transform().children()) {
    if (child->object().alive()) {
      copyTree(child->object(), &copy.transform(), map);
    }
  }
  return copy;
}

void World::destroy(SceneObject& object, float delaySeconds) {
  pendingDestroys_.push_back({Ref<SceneObject>(object), time_.timePrecise() + delaySeconds});
}

void World::destroyNow(SceneObject& object) {
  if (!object.alive()) {
    return;
  }
  object.transform().detachFromParent();
  retireTree(object);
  needsCompaction_ = true;
}

void World::retireTree(SceneObject& object) {
  object.destroyed_ = true;
  for (Transform* child : object.transform().children()) {
    retireTree(child->object());
  }
  for (auto& c : object.components_) {
    c->retire();
  }
  object.transform().retire();
  object.retire();
}

void World::keepAcrossLoads(SceneObject& object) {
  object.transform().root().object().kept_ = true;
}

Ref<SceneObject> World::find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->name() == name && o->alive() && o->activeInHierarchy()) {
      return Ref<SceneObject>(o.get());
    }
  }
  return {};
}

Ref<SceneObject> World::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o->tag() == tag && o->alive() && o->activeInHierarchy()) {
      return Ref<SceneObject>(o.get());
    }
  }
  return {};
}

std::vector<Ref<SceneObject>> World::findAllWithTag(std::string_view tag) const {
  std::vector<Ref<SceneObject>> found;
  for (const auto& o : objects_) {
    if (o->tag() == tag && o->alive() && o->activeInHierarchy()) {
      found.emplace_back(o.get());
    }
  }
  return found;
}

// ---------------------------------------------------------------- lifecycle

bool World::isLive(const Behaviour& b) const {
  return b.alive() && b.enabled_ && b.object().activeInHierarchy();
}

void World::behaviourAdded(Behaviour& b) {
  behaviours_.push_back(&b);
  if (building_ == 0 && b.object().activeInHierarchy()) {
    runLoadHook(b);
  }
}

void World::objectActivated(SceneObject& object) {
  if (building_ == 0) {
    loadPending(&object);
  }
}

void World::runLoadHook(Behaviour& b) {
  if (b.loaded_) {
    return;
  }
  b.loaded_ = true;
  guarded(b, "onLoad", [&] { b.onLoad(); });
}

// Runs the on-load hook of every behaviour that has not had it and now sits on an active
// object, within `root`'s tree, or everywhere when root is null.
void World::loadPending(SceneObject* root) {
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour& b = *behaviours_[i];
    if (b.loaded_ || !b.alive() || !b.object().activeInHierarchy()) {
      continue;
    }
    const Transform& t = b.object().transform();
    if (root == nullptr || &t == &root->transform() || t.isChildOf(root->transform())) {
      runLoadHook(b);
    }
  }
}

void World::reportFailure(const Behaviour& b, std::string_view operation, std::string_view what,
                          bool missingReference) {
  std::string line = missingReference ? "MissingReference in " : "Exception in ";
  line += b.typeName();
  line += '.';
  line += operation;
  line += " on \"";
  line += b.alive() ? b.object().path() : std::string("(destroyed)");
  line += "\": ";
  line += what;
  log_.write(std::move(line));
}

void World::runFrame(double realSeconds) {
  World* outer = std::exchange(currentWorld, this);
  input_.beginFrame();
  time_.advance(realSeconds);
  deliverDeviceNotices();
  runSetUps();
  for (auto& s : systems_) {
    s->physicsStep(*this);
  }
  runSteps();
  runCallbacks();
  runRoutines();
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour& b = *behaviours_[i];
    if (b.setUpDone_ && isLive(b)) {
      guarded(b, "afterStep", [&] { b.afterStep(); });
    }
  }
  for (auto& s : systems_) {
    s->animate(*this);
  }
  for (auto& s : systems_) {
    s->render(*this);
  }
  for (auto& s : systems_) {
    s->guiPasses(*this);
  }
  endFrame();
  currentWorld = outer;
}

void World::runFrames(int count, double realSeconds) {
  for (int i = 0; i < count; ++i) {
    runFrame(realSeconds);
  }
}

void World::deliverDeviceNotices() {
  std::vector<bool> focus = std::exchange(device_.pendingFocus_, {});
  for (bool focused : focus) {
    device_.focused_ = focused;
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
      Behaviour& b = *behaviours_[i];
      if (b.loaded_ && isLive(b)) {
        guarded(b, "onFocus", [&] { b.onFocus(focused); });
      }
    }
  }
  const int notices = std::exchange(device_.pendingLowMemory_, 0);
  std::erase_if(device_.lowMemoryHandlers_,
                [](const Device::LowMemoryHandler& h) { return !Tracked::isAlive(h.ownerId); });
  for (int n = 0; n < notices; ++n) {
    // Handlers may subscribe more; those hear the next notice.
    const std::size_t count = device_.lowMemoryHandlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Device::LowMemoryHandler h = device_.lowMemoryHandlers_[i];
      if (Tracked::isAlive(h.ownerId)) {
        guarded(*h.owner, "OnLowMemory", h.handler);
      }
    }
  }
}

void World::runSetUps() {
  // Behaviours created by a set-up join the same pass.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour& b = *behaviours_[i];
    if (b.loaded_ && !b.setUpDone_ && isLive(b)) {
      b.setUpDone_ = true;
      guarded(b, "setUp", [&] { b.setUp(); });
    }
  }
}

void World::runSteps() {
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour& b = *behaviours_[i];
    if (b.setUpDone_ && isLive(b)) {
      guarded(b, "step", [&] { b.step(); });
    }
  }
}

// ---------------------------------------------------------------- timed callbacks

void World::schedule(Behaviour& owner, std::string_view operation, float delay, float interval) {
  const ComponentType::Operation* op = owner.type().findOperation(operation);
  if (op == nullptr) {
    log_.write(owner.typeName() + " has no operation " + std::string(operation) + " to schedule");
    return;
  }
  if (!std::holds_alternative<ComponentType::Action>(op->call)) {
    log_.write(owner.typeName() + " cannot schedule " + std::string(operation) +
               ": it takes an argument");
    return;
  }
  const double due = time_.timePrecise() + std::max(0.0f, delay);
  callbacks_.emplace(CallbackKey{due, nextCallbackOrder_++},
                     Callback{&owner, owner.handleId(), std::string(operation), interval});
}

void World::cancel(const Behaviour& owner, std::string_view operation) {
  std::erase_if(callbacks_, [&](const auto& entry) {
    const Callback& c = entry.second;
    return c.ownerId == owner.handleId() && (operation.empty() || c.operation == operation);
  });
}

bool World::isScheduled(const Behaviour& owner, std::string_view operation) const {
  return std::any_of(callbacks_.begin(), callbacks_.end(), [&](const auto& entry) {
    return entry.second.ownerId == owner.handleId() && entry.second.operation == operation;
  });
}

void World::runCallbacks() {
  const double now = time_.timePrecise();
  const std::uint64_t scheduledBefore = nextCallbackOrder_;
  std::vector<CallbackKey> due;
  for (const auto& [key, callback] : callbacks_) {
    if (key.first > now) {
      break;
    }
    if (key.second < scheduledBefore) {
      due.push_back(key);
    }
  }
  for (const CallbackKey& key : due) {
    auto it = callbacks_.find(key);
    if (it == callbacks_.end()) {
      continue;  // cancelled by an earlier callback of this frame
    }
    Callback c = std::move(it->second);
    callbacks_.erase(it);
    if (!Tracked::isAlive(c.ownerId)) {
      continue;
    }
    const bool runs = c.interval == 0 || c.owner->object().activeInHierarchy();
    if (runs) {
      if (const ComponentType::Operation* op = c.owner->type().findOperation(c.operation)) {
        if (const auto* action = std::get_if<ComponentType::Action>(&op->call)) {
          guarded(*c.owner, c.operation, [&] { (*action)(*c.owner); });
        }
      }
    }
    if (c.interval > 0 && Tracked::isAlive(c.ownerId)) {
      callbacks_.emplace(CallbackKey{key.first + c.interval, nextCallbackOrder_++}, std::move(c));
    }
  }
}

// ---------------------------------------------------------------- routines

void World::startRoutine(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) {
    return;
  }
  RoutineEntry entry{&owner, owner.handleId(), h, 0, time_.frameCount() + 1, false};
  if (resume(entry)) {
    routines_.push_back(entry);
  }
}

void World::stopRoutines(const Behaviour& owner) {
  for (RoutineEntry& r : routines_) {
    if (r.ownerId == owner.handleId()) {
      r.stopped = true;
    }
  }
  if (running_ != nullptr && running_->ownerId == owner.handleId()) {
    running_->stopped = true;
  }
}

// Resumes once; false when the routine has finished, failed or was stopped meanwhile, and so
// was destroyed.
bool World::resume(RoutineEntry& entry) {
  RoutineEntry* outer = std::exchange(running_, &entry);
  entry.handle.resume();
  running_ = outer;
  Routine::promise_type& p = entry.handle.promise();
  if (p.error) {
    const std::exception_ptr error = std::exchange(p.error, nullptr);
    guarded(*entry.owner, "routine", [&] { std::rethrow_exception(error); });
  }
  if (entry.stopped || entry.handle.done()) {
    entry.handle.destroy();
    return false;
  }
  entry.wakeAt = time_.timePrecise() + p.waitSeconds;
  return true;
}

void World::runRoutines() {
  const double now = time_.timePrecise();
  const std::int64_t frame = time_.frameCount();
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry entry = routines_[i];
    if (entry.stopped || !Tracked::isAlive(entry.ownerId) || frame < entry.notBeforeFrame ||
        now < entry.wakeAt || !entry.owner->object().activeInHierarchy()) {
      continue;
    }
    const bool goesOn = resume(entry);
    routines_[i].wakeAt = entry.wakeAt;
    if (!goesOn) {
      routines_[i].handle = nullptr;  // already destroyed
      routines_[i].stopped = true;
    }
  }
  dropStoppedRoutines();
}

void World::dropStoppedRoutines() {
  std::erase_if(routines_, [](RoutineEntry& r) {
    if (r.stopped || !Tracked::isAlive(r.ownerId)) {
      if (r.handle) {
        r.handle.destroy();
      }
      return true;
    }
    return false;
  });
}

// ---------------------------------------------------------------- scenes

std::string World::activeSceneName() const {
  const BuildList::Entry* e = buildList_.at(activeScene_);
  return e ? e->name : std::string();
}

bool World::start(int buildIndex) {
  if (buildList_.at(buildIndex) == nullptr) {
    log_.write("Scene " + std::to_string(buildIndex) + " is not in the build list");
    return false;
  }
  performLoad(buildIndex);
  return true;
}

bool World::loadScene(int buildIndex) {
  if (buildList_.at(buildIndex) == nullptr) {
    log_.write("Scene " + std::to_string(buildIndex) + " is not in the build list");
    return false;
  }
  requestedScene_ = buildIndex;
  return true;
}

bool World::loadScene(std::string_view name) {
  const std::optional<int> index = buildList_.indexOf(name);
  if (!index) {
    log_.write("Scene \"" + std::string(name) + "\" is not in the build list");
    return false;
  }
  return loadScene(*index);
}

std::shared_ptr<SceneLoad> World::loadSceneInBackground(int buildIndex) {
  auto load = std::make_shared<SceneLoad>(buildIndex);
  if (buildList_.at(buildIndex) == nullptr) {
    log_.write("Scene " + std::to_string(buildIndex) + " is not in the build list");
    load->done_ = true;
    return load;
  }
  backgroundLoads_.push_back(load);
  return load;
}

std::shared_ptr<SceneLoad> World::loadSceneInBackground(std::string_view name) {
  const std::optional<int> index = buildList_.indexOf(name);
  if (!index) {
    log_.write("Scene \"" + std::string(name) + "\" is not in the build list");
    auto load = std::make_shared<SceneLoad>(-1);
    load->done_ = true;
    return load;
  }
  return loadSceneInBackground(*index);
}

void World::endFrame() {
  const double now = time_.timePrecise();
  std::vector<PendingDestroy> waiting;
  for (PendingDestroy& d : std::exchange(pendingDestroys_, {})) {
    if (d.due > now) {
      waiting.push_back(d);
    } else if (SceneObject* o = d.object.tryGet()) {
      destroyNow(*o);
    }
  }
  // Destroy requests made by the destructions themselves are not possible, so none are lost.
  pendingDestroys_ = std::move(waiting);

  // Background loads read progress up to 0.9 over a few frames, then wait for permission.
  int activate = -1;
  std::vector<std::shared_ptr<SceneLoad>> stillLoading;
  for (auto& load : std::exchange(backgroundLoads_, {})) {
    if (load->progress_ < 0.9f) {
      load->progress_ = std::min(0.9f, load->progress_ + 0.3f);
      stillLoading.push_back(load);
    } else if (load->allow_) {
      activate = load->buildIndex_;
      load->progress_ = 1.0f;
      load->done_ = true;
    } else {
      stillLoading.push_back(load);
    }
  }
  backgroundLoads_ = std::move(stillLoading);
  if (activate >= 0) {
    requestedScene_ = activate;
  }

  if (requestedScene_ >= 0) {
    performLoad(std::exchange(requestedScene_, -1));
  }
  if (needsCompaction_) {
    compact();
  }
}

void World::performLoad(int buildIndex) {
  for (const auto& o : objects_) {
    if (o->alive() && o->transform().parent_ == nullptr && !o->kept_) {
      destroyNow(*o);
    }
  }
  std::erase_if(callbacks_,
                [](const auto& entry) { return !Tracked::isAlive(entry.second.ownerId); });
  // Background loads belong to the scene that started them.
  backgroundLoads_.clear();
  compact();

  activeScene_ = buildIndex;
  const std::size_t before = objects_.size();
  ++building_;
  try {
    buildList_.at(buildIndex)->build(*this);
  } catch (const std::exception& e) {
    // Nothing half-built stays: the scene is left empty.
    log_.write("Scene \"" + activeSceneName() + "\" failed to build: " + e.what());
    for (std::size_t i = before; i < objects_.size(); ++i) {
      destroyNow(*objects_[i]);
    }
    compact();
  }
  --building_;
  loadPending(nullptr);
}

void World::compact() {
  std::erase_if(behaviours_, [](const Behaviour* b) { return !b->alive(); });
  dropStoppedRoutines();
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->alive(); });
  needsCompaction_ = false;
}

}  // namespace engine
