/*
 * Keeps scene objects from creation to destruction and drives the frame that calls their
 * behaviours. Components arrive through componentAdded(), which files raw pointers in the lists
 * that the frame's phases walk; callbacks may append to those lists, so the walks go by index.
 * Destruction has two stages: destroyNow() marks and retires a tree at once, while its memory and
 * the pointers to it stay until compact() runs in endFrame(). Between the two, code walking a list
 * must test for destroyed entries. While building_ is above zero, on-load hooks are held back, and
 * loadPending() runs them afterwards.
 */
#include "engine/scene/World.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Prefetch.h"
#include "engine/scene/internal/CloneMap.h"
#include "engine/store/Store.h"

namespace engine {

World::World() : store_(std::make_unique<Store>()), assets_(std::make_shared<AssetLibrary>()) {
  // The device gets its log before the makers run, since each maker is handed this world and may
  // use the device at once.
  device_.log_ = &log_;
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
  // Routine frames end before the objects they may point at.
  scheduler_.clear();
  // Objects go while the world they point at still exists.
  objects_.clear();
}

// ---------------------------------------------------------------- objects

SceneObject& World::createObject(std::string name) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *objects_.back();
  // The new object is the latest created, so appending keeps the list in creation order. A tag
  // nobody has looked up has no list yet; taggedObjects() will find the object by its scan.
  if (auto list = tagged_.find(o.tag_); list != tagged_.end()) {
    list->second.objects.push_back(&o);
    list->second.activeKnown = false;
  }
  return o;
}

World::TagList& World::taggedObjects(std::string_view tag) const {
  if (auto known = tagged_.find(tag); known != tagged_.end()) {
    return known->second;
  }
  // The list is kept even when the scan finds nothing, so asking again for an unused tag costs one
  // look-up. Destroyed objects not yet compacted may be in it; activeWithTag() filters them out.
  TagList& list = tagged_[std::string(tag)];
  for (const auto& o : objects_) {
    if (o->tag_ == tag) {
      list.objects.push_back(o.get());
    }
  }
  return list;
}

void World::tagChanged(SceneObject& object, const std::string& old) {
  // The object must already carry its new tag here, with the former one passed in `old`. Removing
  // before inserting means that equal tags still leave a single entry.
  if (auto list = tagged_.find(old); list != tagged_.end()) {
    std::erase(list->second.objects, &object);
    list->second.activeKnown = false;
  }
  if (auto list = tagged_.find(object.tag_); list != tagged_.end()) {
    std::vector<SceneObject*>& objects = list->second.objects;
    const auto byCreation = [](const SceneObject* a, const SceneObject* b) {
      return a->serial_ < b->serial_;
    };
    // The object goes in by serial, not at the end: into serials 2, 5, 9 an object with serial 7
    // is placed before 9. Look-ups that return the first match depend on this order.
    objects.insert(std::upper_bound(objects.begin(), objects.end(), &object, byCreation), &object);
    list->second.activeKnown = false;
  }
}

SceneObject& World::instantiate(const SceneObject& original) {
  // The world pose is passed on because the copy has no parent: a copy of a child object still
  // appears where the child stands.
  return instantiate(original, original.transform().position(), original.transform().rotation());
}

SceneObject& World::instantiate(const SceneObject& original, Vector3 position,
                                Quaternion rotation) {
  CloneMap map;
  // Keeps behaviourAdded() from running onLoad() on a half-built tree. The count is lowered on the
  // throwing path too, or later hooks would be held back for good.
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
  // With no parent, local scale is world scale, so the original's world scale replaces the local
  // one that copyOne() wrote.
  copy->transform().setLocalScale(original.transform().lossyScale());
  // The list grows while it is walked, level by level. References are remapped over the whole tree
  // before loadPending(), so that an onLoad() hook already sees the copy's own parts rather than
  // the original's.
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

// Depth first, each object before its children, as a recursive copy would go, but without a
// call per level: trees of any depth.
SceneObject& World::copyTree(const SceneObject& original, Transform* parent, CloneMap& map) {
  SceneObject* top = nullptr;
  std::vector<std::pair<const SceneObject*, Transform*>> pending{{&original, parent}};
  while (!pending.empty()) {
    const auto [from, under] = pending.back();
    pending.pop_back();
    SceneObject& copy = copyOne(*from, under, map);
    if (top == nullptr) {
      top = &copy;
    }
    const std::vector<Transform*>& children = from->transform().children();
    // Pushed from the last so that the first child is popped first: for A with children B and C,
    // the copies are made as A, B, all below B, then C. Creation order, and so callback order,
    // follows from this.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      // A destroyed child is left out together with everything below it.
      if ((*it)->object().alive()) {
        pending.emplace_back(&(*it)->object(), &copy.transform());
      }
    }
  }
  return *top;
}

SceneObject& World::copyOne(const SceneObject& original, Transform* parent, CloneMap& map) {
  SceneObject& copy = createObject(original.name());
  map.add(original, copy);
  map.add(original.transform(), copy.transform());
  // setTag() is used rather than a plain write so that the kept tag lists learn of the copy.
  copy.setTag(original.tag_);
  copy.layer_ = original.layer_;
  copy.active_ = original.active_;
  // active_ was written directly, so the change must be counted by hand; otherwise activeWithTag()
  // could go on using a list made before it.
  SceneObject::hierarchyChanged();
  if (parent != nullptr) {
    copy.transform().setParent(parent, false);
  }
  // The local pose is written after the parent is set, so the copy stands to its new parent as the
  // original does to its own.
  copy.transform().setLocalPosition(original.transform().localPosition());
  copy.transform().setLocalRotation(original.transform().localRotation());
  copy.transform().setLocalScale(original.transform().localScale());
  for (std::size_t i = 0; i < original.components_.size(); ++i) {
    const Component& from = *original.components_[i];
    // cloners_ runs parallel to components_. A null entry marks a component that cannot be copied:
    // it is logged, the copy goes without it, and the map gets no entry for it.
    if (SceneObject::Cloner clone = original.cloners_[i]) {
      map.add(from, clone(from, copy));
    } else {
      log_.write("Cannot copy a " + engine::typeName(typeid(from)) + " of " + original.path());
    }
  }
  return copy;
}

void World::destroy(SceneObject& object, float delaySeconds) {
  // The Ref lets endFrame() skip an object that was destroyed earlier by other means. With a delay
  // of 0.5 at time 2.0 the request is due at 2.5, and goes at the end of the first frame to reach
  // that time.
  pendingDestroys_.push_back({Ref<SceneObject>(object), time_.timePrecise() + delaySeconds});
}

void World::destroyNow(SceneObject& object) {
  // A second call for the same object ends here, so no tree is detached or retired twice.
  if (!object.alive()) {
    return;
  }
  // The top alone leaves its parent, so a surviving parent keeps no pointer to an object that
  // compact() will free. Links inside the tree stay, as retireTree() walks them.
  object.transform().detachFromParent();
  retireTree(object);
  needsCompaction_ = true;
}

// Every object of the tree is marked destroyed, then each is retired after its children, as a
// recursive walk would, but without a call per level.
void World::retireTree(SceneObject& object) {
  // Each object, then its children from the last: read backwards, children come first.
  std::vector<SceneObject*> order;
  std::vector<SceneObject*> pending{&object};
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    // The whole tree is marked before anything in it is retired, so a component retiring below
    // already finds all of it destroyed.
    o->destroyed_ = true;
    order.push_back(o);
    for (Transform* child : o->transform().children()) {
      pending.push_back(&child->object());
    }
  }
  // Marked objects read as inactive, so active lists made under the earlier count are out of date
  // even while the components below retire.
  SceneObject::hierarchyChanged();
  // For A with children B and C, `order` is A, C, B; read backwards it gives B, C, A. Within an
  // object, components go first, while their transform and object are not yet retired.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    for (auto& c : (*it)->components_) {
      c->retire();
    }
    (*it)->transform().retire();
    (*it)->retire();
  }
  // The handles are gone now: what was read of them before counts no more.
  SceneObject::hierarchyChanged();
}

void World::keepAcrossLoads(SceneObject& object) {
  object.transform().root().object().kept_ = true;
}

Ref<SceneObject> World::find(std::string_view name) const {
  // Names have no kept list as tags do: each call scans the objects, and the first created match
  // wins.
  for (const auto& o : objects_) {
    if (o->name() == name && o->alive() && o->activeInHierarchy()) {
      return Ref<SceneObject>(o.get());
    }
  }
  return {};
}

Ref<SceneObject> World::findWithTag(std::string_view tag) const {
  const std::vector<SceneObject*>& active = activeWithTag(tag);
  return active.empty() ? Ref<SceneObject>() : Ref<SceneObject>(active.front());
}

std::vector<Ref<SceneObject>> World::findAllWithTag(std::string_view tag) const {
  const std::vector<SceneObject*>& active = activeWithTag(tag);
  // The range constructor makes a Ref from each raw pointer, so the result outlives the next
  // rebuild of the kept list.
  return {active.begin(), active.end()};
}

const std::vector<SceneObject*>& World::activeWithTag(std::string_view tag) const {
  TagList& list = taggedObjects(tag);
  // Every change that can turn an object's activeInHierarchy() counts as a hierarchy change,
  // and a destroyed object reads as inactive.
  if (!list.activeKnown || list.activeRead != SceneObject::hierarchyChanges_) {
    // The list is refilled in place, so a reference handed out earlier sees its contents change
    // here.
    list.active.clear();
    for (SceneObject* o : list.objects) {
      if (o->activeInHierarchy()) {
        list.active.push_back(o);
      }
    }
    list.activeRead = SceneObject::hierarchyChanges_;
    list.activeKnown = true;
  }
  return list.active;
}

// ---------------------------------------------------------------- lifecycle

std::vector<Behaviour*>& World::withCallback(ComponentType::Callback callback) {
  switch (callback) {
    case ComponentType::kStep:
      return steppers_;
    case ComponentType::kAfterStep:
      return afterSteppers_;
    case ComponentType::kGuiPass:
      break;
  }
  return guiPassers_;
}

void World::componentAdded(Component& c) {
  // Lists exist for types somebody has asked for; the other slots are null. Each list's add()
  // decides whether the component belongs in it.
  for (const auto& list : typeLists_) {
    if (list) {
      list->add(c);
    }
  }
  if (c.type().is(componentTypeOf<Behaviour>(), c, &componentIs<Behaviour>)) {
    behaviourAdded(static_cast<Behaviour&>(c));
  }
}

void World::behaviourAdded(Behaviour& b) {
  behaviours_.push_back(&b);
  waitingSetUp_.push_back(&b);
  // The callbacks are a bit set, so a behaviour joins just the lists of what its class overrides,
  // and the frame loops pass over no others.
  const unsigned callbacks = b.type().callbacks();
  for (ComponentType::Callback callback :
       {ComponentType::kStep, ComponentType::kAfterStep, ComponentType::kGuiPass}) {
    if ((callbacks & callback) != 0) {
      withCallback(callback).push_back(&b);
    }
  }
  // compact() recounts with this same condition, so the two must change together. At zero,
  // runSteps() takes its plain loop.
  if (b.type().hasReferences() && (callbacks & ComponentType::kStep) != 0) {
    ++readersAhead_;
  }
  // Otherwise loaded_ stays false, and the hook runs later through objectActivated() or
  // loadPending().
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
  // Set before the call, so a hook that activates its own object does not run twice, and one that
  // throws still counts as run.
  b.loaded_ = true;
  guarded(b, "onLoad", [&] { b.onLoad(); });
}

// Runs the on-load hook of every behaviour that has not had it and now sits on an active
// object, within `root`'s tree, or everywhere when root is null; in creation order.
void World::loadPending(SceneObject* root) {
  if (root == nullptr) {
    // The size is read again each round, so behaviours that the hooks add are looked at too.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
      Behaviour& b = *behaviours_[i];
      if (!b.loaded_ && b.alive() && b.object().activeInHierarchy()) {
        runLoadHook(b);
      }
    }
    return;
  }
  // Only the tree is looked at, so activating one object costs nothing for the rest.
  std::vector<Behaviour*> waiting;
  std::vector<const SceneObject*> tree{root};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (const auto& c : tree[i]->components()) {
      if (c->type().is(componentTypeOf<Behaviour>(), *c, &componentIs<Behaviour>)) {
        auto& b = static_cast<Behaviour&>(*c);
        if (!b.loaded_) {
          waiting.push_back(&b);
        }
      }
    }
    for (const Transform* child : tree[i]->transform().children()) {
      tree.push_back(&child->object());
    }
  }
  // The walk goes level by level, which need not be creation order: an older object may have been
  // moved under a newer one.
  std::sort(waiting.begin(), waiting.end(),
            [](const Behaviour* a, const Behaviour* b) { return a->serial_ < b->serial_; });
  for (Behaviour* b : waiting) {
    // Tested again because an earlier hook may have loaded, destroyed or deactivated this one
    // since it was gathered.
    if (!b->loaded_ && b->alive() && b->object().activeInHierarchy()) {
      runLoadHook(*b);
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
  // A destroyed behaviour's object is not asked for its path, so the place reads "(destroyed)" in
  // the line.
  line += b.alive() ? b.object().path() : std::string("(destroyed)");
  line += "\": ";
  line += what;
  log_.write(std::move(line));
}

void World::runFrame(double realSeconds) {
  input_.beginFrame();
  time_.advance(realSeconds);
  device_.advanceClock(realSeconds);
  deliverDeviceNotices();
  forEachSystem([&](EngineSystem& s) { s.readInput(*this); });
  runSetUps();
  forEachSystem([&](EngineSystem& s) { s.physicsStep(*this); });
  runSteps();
  scheduler_.runDue();
  // Behaviours added during this loop are reached by it but skipped, since their set-up has not
  // run.
  for (std::size_t i = 0; i < afterSteppers_.size(); ++i) {
    Behaviour& b = *afterSteppers_[i];
    if (b.setUpDone_ && isLive(b)) {
      guarded(b, "afterStep", [&] { b.afterStep(); });
    }
  }
  forEachSystem([&](EngineSystem& s) { s.animate(*this); });
  forEachSystem([&](EngineSystem& s) { s.render(*this); });
  forEachSystem([&](EngineSystem& s) { s.guiPasses(*this); });
  endFrame();
}

void World::runFrames(int count, double realSeconds) {
  for (int i = 0; i < count; ++i) {
    runFrame(realSeconds);
  }
}

void World::deliverDeviceNotices() {
  // Taken out before delivery, so a focus change raised by a callback waits for the next frame.
  std::vector<bool> focus = std::exchange(device_.pendingFocus_, {});
  for (bool focused : focus) {
    device_.focused_ = focused;
    input_.onFocus(focused);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
      Behaviour& b = *behaviours_[i];
      // Set-up is not required here: a behaviour hears of focus as soon as its on-load hook has
      // run.
      if (b.loaded_ && isLive(b)) {
        guarded(b, "onFocus", [&] { b.onFocus(focused); });
      }
    }
    if (!focused) {
      // The system may end an app in the background without a word: what is stored so far
      // goes to storage now, not only at a normal end.
      store_->save();
    }
  }
  const int notices = std::exchange(device_.pendingLowMemory_, 0);
  // Handlers of destroyed owners are dropped before the loop, not within it, where erasing would
  // shift the indices.
  std::erase_if(device_.lowMemoryHandlers_,
                [](const Device::LowMemoryHandler& h) { return !h.owner; });
  for (int n = 0; n < notices; ++n) {
    // Handlers may subscribe more; those hear the next notice.
    const std::size_t count = device_.lowMemoryHandlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // A copy, because a handler that subscribes another may make the vector reallocate while it
      // runs.
      Device::LowMemoryHandler h = device_.lowMemoryHandlers_[i];
      if (Behaviour* owner = h.owner.tryGet()) {
        guarded(*owner, "OnLowMemory", h.handler);
      }
    }
  }
}

void World::runSetUps() {
  // Behaviours created by a set-up join the same pass.
  bool ran = false;
  for (std::size_t i = 0; i < waitingSetUp_.size(); ++i) {
    Behaviour& b = *waitingSetUp_[i];
    if (b.loaded_ && !b.setUpDone_ && isLive(b)) {
      // Set before the call, so a set-up that throws is not tried again.
      b.setUpDone_ = true;
      ran = true;
      guarded(b, "setUp", [&] { b.setUp(); });
    }
  }
  if (ran) {
    // Erased after the walk to keep its indices good. Behaviours that are not live yet stay and
    // are tried again each frame.
    std::erase_if(waitingSetUp_, [](const Behaviour* b) { return b->setUpDone_; });
  }
}

void World::runSteps() {
  // Fixed at the start, so behaviours created by a step wait for a later frame.
  const std::size_t count = steppers_.size();
  if (readersAhead_ == 0) {
    for (std::size_t i = 0; i < count; ++i) {
      Behaviour& b = *steppers_[i];
      if (b.setUpDone_ && isLive(b)) {
        guarded(b, "step", [&] { b.step(); });
      }
    }
    return;
  }
  // Among many objects a step's first touch of its data is a cache miss: the behaviours some
  // places ahead are asked for, then what they refer to, so that the misses overlap.
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAskForBehaviour < count) {
      const Behaviour* ahead = steppers_[i + kAskForBehaviour];
      prefetchLines(ahead, &ahead->liveRead_);
    }
    // The stages are spread over successive rounds: the stepper at 40 has its base fields asked
    // for at round 20, hop 0 at 24, hop 1 at 28, hop 2 at 32 and hop 3 at 36, then steps at 40.
    // Each stage reads what the one before fetched.
    for (std::size_t hop = 0; hop < kReadAheadHops; ++hop) {
      readAheadOf(i + (kReadAheadHops - hop) * kHopDistance, count, static_cast<int>(hop));
    }
    Behaviour& b = *steppers_[i];
    if (b.setUpDone_ && isLive(b)) {
      guarded(b, "step", [&] { b.step(); });
    }
  }
}

void World::readAheadOf(std::size_t at, std::size_t count, int hop) const {
  if (at < count) {
    const Behaviour& b = *steppers_[at];
    const ComponentType& type = b.type();
    // A behaviour that will not step, or holds no references, is not worth the memory traffic.
    if (!type.hasReferences() || !b.setUpDone_ || !isLive(b)) {
      return;
    }
    const Component& c = b;
    // Reference offsets count from the Component part, so the address is taken through a Component
    // reference.
    const auto* base = reinterpret_cast<const char*>(&c);
    if (hop == 0) {
      prefetchLines(base, base + type.size() - 1);
      return;
    }
    for (const ComponentType::ReferencePlace& r : type.referencePlaces(c)) {
      r.ahead(base + r.offset, hop);
    }
  }
}

void World::endFrame() {
  const double now = time_.timePrecise();
  std::vector<PendingDestroy> waiting;
  for (PendingDestroy& d : std::exchange(pendingDestroys_, {})) {
    // A request due exactly now goes in this frame, which is how a zero delay works.
    if (d.due > now) {
      waiting.push_back(d);
    } else if (SceneObject* o = d.object.tryGet()) {
      destroyNow(*o);
    }
  }
  // Destroy requests made by the destructions themselves are not possible, so none are lost.
  pendingDestroys_ = std::move(waiting);
  if (scenes_.endFrame()) {
    // Remembered rather than stopped, so the indicator outlives the load's own frame; another load
    // in the next frame puts the stop off again.
    indicatorEndsAfterFrame_ = device_.activityIndicatorShown();
  } else if (indicatorEndsAfterFrame_) {
    // The scene that the indicator waited for has run its first whole frame.
    device_.stopActivityIndicator();
    indicatorEndsAfterFrame_ = false;
  }
  // Comes after the scene load, so objects that the load destroyed through destroyNow() are freed
  // in the same pass.
  if (needsCompaction_) {
    compact();
  }
}

void World::compact() {
  // Each list of raw pointers must drop its destroyed entries in this function; a list added to
  // the world needs a line here as well.
  const auto destroyed = [](const Behaviour* b) { return !b->alive(); };
  std::erase_if(behaviours_, destroyed);
  std::erase_if(waitingSetUp_, destroyed);
  std::erase_if(steppers_, destroyed);
  readersAhead_ = static_cast<std::size_t>(
      std::count_if(steppers_.begin(), steppers_.end(),
                    [](const Behaviour* b) { return b->type().hasReferences(); }));
  std::erase_if(afterSteppers_, destroyed);
  std::erase_if(guiPassers_, destroyed);
  for (const auto& list : typeLists_) {
    if (list) {
      list->dropDestroyed();
    }
  }
  for (auto& [tag, list] : tagged_) {
    std::erase_if(list.objects, [](const SceneObject* o) { return !o->alive(); });
    // `active` may still point at objects about to be freed, so it must be refilled before its
    // next use.
    list.activeKnown = false;
  }
  scheduler_.dropDestroyed();
  // The owners go last: the filters above call alive() through pointers to these objects, which
  // would read freed memory after this line.
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->alive(); });
  needsCompaction_ = false;
}

}  // namespace engine
