#include "engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <limits>
#include <unordered_map>

#include "log.h"
#include "run_report.h"

namespace bl {

namespace {
Engine* g_current = nullptr;
constexpr double kWaitEpsilon = 1e-6;  // 1/60 s sums fall a hair short of round waits
constexpr double kForever = std::numeric_limits<double>::infinity();

/// From when the sequence pass must look at a sequence suspended on `w`.
double wakeAt(const SequenceWait& w) { return w.kind == SequenceWait::Kind::Seconds ? w.untilTime : -kForever; }

double wallNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

struct Engine::SequenceRecord {
  SequenceId id = 0;
  Behaviour* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  Sequence::Handle handle;
  bool stopped = false;
  bool running = false;
};

// Tag index, kept out of the header: tag -> objects in creation order.
struct TagIndex {
  std::unordered_map<std::string, std::vector<GameObject*>> byTag;
};
static std::unordered_map<const Engine*, TagIndex> g_tags;

Engine::Engine() : realStart_(wallNow()), previous_(g_current) {
  g_current = this;
  g_tags[this];
}

Engine::~Engine() {
  for (auto& o : objects_)
    if (o && !o->parent()) destroyNow(*o);
  for (auto& s : sequences_)
    if (s && s->handle) s->handle.destroy();
  sequences_.clear();
  sequenceWakeAt_.clear();
  g_tags.erase(this);
  g_current = previous_;
}

Engine& Engine::current() {
  assert(g_current && "no engine exists");
  return *g_current;
}
bool Engine::exists() { return g_current != nullptr; }

double Engine::realTime() const { return wallNow() - realStart_; }

// ---------------------------------------------------------------- objects

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  auto* raw = new GameObject(*this, nextObjectId_++, std::move(name));
  raw->slot_ = objects_.size();
  objects_.emplace_back(raw);
  ++liveObjects_;
  if (parent) raw->setParent(parent, false);
  return *raw;
}

void Engine::destroy(GameObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  pendingRemoval_.push_back(&object);
}

void Engine::queueComponentRemoval(Component& c) { pendingComponentRemoval_.push_back(&c); }

GameObject* Engine::find(std::string_view name) const {
  for (auto& o : objects_)
    if (o && o->activeInHierarchy() && o->name() == name) return o.get();
  return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  auto& idx = g_tags.at(this).byTag;
  auto it = idx.find(std::string(tag));
  if (it == idx.end()) return nullptr;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto& idx = g_tags.at(this).byTag;
  auto it = idx.find(std::string(tag));
  if (it == idx.end()) return out;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy()) out.push_back(o);
  return out;
}

std::vector<GameObject*> Engine::allObjects() const {
  std::vector<GameObject*> out;
  out.reserve(liveObjects_);
  for (auto& o : objects_)
    if (o) out.push_back(o.get());
  return out;
}

void Engine::dontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent()) root = root->parent();
  root->survivesSceneChange_ = true;
}

void Engine::tagChanged(GameObject& object, const std::string& oldTag) {
  auto& idx = g_tags.at(this).byTag;
  if (auto it = idx.find(oldTag); it != idx.end()) {
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), &object), v.end());
  }
  if (object.tag() == "Untagged" || object.destroyPending_) return;
  auto& v = idx[object.tag()];
  auto pos = std::lower_bound(v.begin(), v.end(), &object,
                              [](GameObject* a, GameObject* b) { return a->id() < b->id(); });
  v.insert(pos, &object);
}

void Engine::unregister(GameObject& object) {
  if (object.tag() != "Untagged") {
    auto& idx = g_tags.at(this).byTag;
    if (auto it = idx.find(object.tag()); it != idx.end()) {
      auto& v = it->second;
      v.erase(std::remove(v.begin(), v.end(), &object), v.end());
    }
  }
  for (auto& c : object.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) forgetBehaviour(*b);
}

void Engine::forgetBehaviour(Behaviour& b) {
  stopAllSequences(b);
  for (auto& p : behaviours_)
    if (p == &b) p = nullptr;
  dueStarts_.erase(std::remove(dueStarts_.begin(), dueStarts_.end(), &b), dueStarts_.end());
}

void Engine::destroyNow(GameObject& object) {
  // Leave the hierarchy first so every component hears onDisable while the
  // tree is whole, then onDestroy children first, then free.
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    for (GameObject* c : o->children_) stack.push_back(c);
  }
  for (GameObject* o : subtree) {
    o->destroyPending_ = true;
    if (o->activeInHierarchy_) objectLeftHierarchy(*o);
    for (auto& c : o->components_) c->refreshLive();
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    for (auto& c : (*it)->components_) c->onDestroy();
    unregister(**it);
  }
  if (object.parent_) {
    auto& sib = object.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &object), sib.end());
    object.parent_ = nullptr;
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    size_t slot = (*it)->slot_;
    objects_[slot].reset();
    --liveObjects_;
  }
}

void Engine::objectLeftHierarchy(GameObject& object) {
  for (auto& c : object.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) stopAllSequences(*b);
}

void Engine::behaviourBecameLive(Behaviour& b) {
  if (!b.registered_) {
    b.registered_ = true;
    behaviours_.push_back(&b);
  }
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    dueStarts_.push_back(&b);
  }
}

// ---------------------------------------------------------------- loop

void Engine::addSystem(EngineSystem* system) { systems_.push_back(system); }
void Engine::removeSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::runDueStarts() {
  // Starts made due by a creation step (objects it built) run in the same pass.
  while (!dueStarts_.empty()) {
    std::vector<Behaviour*> due;
    due.swap(dueStarts_);
    for (Behaviour* b : due) {
      b->startQueued_ = false;
      if (b->started_ || !b->isActiveAndEnabled()) continue;
      b->started_ = true;
      b->start();
    }
  }
}

void Engine::runFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += Time_kFixed();
  runDueStarts();
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && !b->noFixedUpdate_ && b->started_ && b->isActiveAndEnabled()) b->fixedUpdate();
  }
  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->simulate(Time_kFixed());
  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->deliverEvents();
  ++physicsSteps_;
  inFixedStep_ = false;
}

void Engine::frame(float realDt) {
  ++frameCount_;
  unscaledDeltaTime_ = std::clamp(realDt, 0.0f, 0.1f);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  accumulator_ += deltaTime_;
  while (accumulator_ >= Time_kFixed() - kWaitEpsilon) {
    accumulator_ -= Time_kFixed();
    runFixedStep();
  }
  runDueStarts();
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && !b->noUpdate_ && b->started_ && b->isActiveAndEnabled()) b->update();
  }
  runSequences();
  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->lateFrame();
  flushRemovals();

  if (pendingScene_ >= 0) {
    int idx = pendingScene_;
    pendingScene_ = -1;
    pendingAsync_.reset();
    switchScene(idx);
  } else if (pendingAsync_) {
    if (--pendingAsync_->framesLeft <= 0) {
      auto load = pendingAsync_;
      pendingAsync_.reset();
      switchScene(load->buildIndex);
      load->done = true;
    }
  }
  // Compact the behaviour list now and then; removals leave holes.
  if (behaviours_.size() > 64) {
    size_t holes = std::count(behaviours_.begin(), behaviours_.end(), nullptr);
    if (holes * 2 > behaviours_.size())
      behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr),
                        behaviours_.end());
  }
  if (objects_.size() > 64 && liveObjects_ * 2 < objects_.size()) {
    std::vector<std::unique_ptr<GameObject>> packed;
    packed.reserve(liveObjects_);
    for (auto& o : objects_)
      if (o) {
        o->slot_ = packed.size();
        packed.push_back(std::move(o));
      }
    objects_.swap(packed);
  }
}

void Engine::flushRemovals() {
  while (!pendingComponentRemoval_.empty() || !pendingRemoval_.empty()) {
    std::vector<Component*> comps;
    comps.swap(pendingComponentRemoval_);
    for (Component* c : comps) {
      GameObject* o = c->owner_;
      auto it = std::find_if(o->components_.begin(), o->components_.end(),
                             [c](auto& p) { return p.get() == c; });
      if (it == o->components_.end()) continue;
      c->enabled_ = false;
      c->refreshLive();
      c->onDestroy();
      if (auto* b = dynamic_cast<Behaviour*>(c)) forgetBehaviour(*b);
      o->components_.erase(it);
    }
    std::vector<GameObject*> objs;
    objs.swap(pendingRemoval_);
    // Keep only those whose ancestors are not removed too; a parent takes its children.
    std::vector<std::weak_ptr<LifeToken>> tokens;
    for (GameObject* o : objs) tokens.push_back(o->lifeToken());
    for (size_t i = 0; i < objs.size(); ++i) {
      auto t = tokens[i].lock();
      if (t && t->alive) destroyNow(*objs[i]);
    }
  }
}

// ---------------------------------------------------------------- sequences

void WaitSecondsAwaiter::await_suspend(Sequence::Handle h) const noexcept {
  auto& w = h.promise().wait;
  w.kind = SequenceWait::Kind::Seconds;
  w.untilTime = Engine::current().time() + seconds;
}

void NextFrameAwaiter::await_suspend(Sequence::Handle h) const noexcept {
  auto& w = h.promise().wait;
  w.kind = SequenceWait::Kind::Frame;
  w.afterFrame = Engine::current().frameCount();
}

SequenceId Engine::startSequence(Behaviour& owner, Sequence sequence) {
  if (!owner.gameObject().activeInHierarchy() || owner.gameObject().destroyPending_) {
    logWarning("sequence not started: object '", owner.gameObject().name(), "' is inactive");
    return 0;
  }
  auto rec = std::make_unique<SequenceRecord>();
  rec->id = nextSequenceId_++;
  rec->owner = &owner;
  rec->ownerToken = owner.lifeToken();
  rec->handle = sequence.release();
  if (!rec->handle) return 0;
  SequenceRecord* r = rec.get();
  SequenceId id = r->id;
  const size_t index = sequences_.size();
  sequences_.push_back(std::move(rec));
  sequenceWakeAt_.push_back(-kForever);
  // Run at once up to the first wait. The record may move (vector growth), but
  // the unique_ptr keeps r stable.
  r->running = true;
  r->handle.resume();
  r->running = false;
  if (r->handle.done() || r->stopped) {
    r->handle.destroy();
    r->handle = {};
    r->stopped = true;
    return id;
  }
  sequenceWakeAt_[index] = wakeAt(r->handle.promise().wait);
  return id;
}

void Engine::stopSequence(Behaviour& owner, SequenceId id) {
  for (auto& r : sequences_)
    if (r && r->id == id && r->owner == &owner) r->stopped = stopsDuringPass_ = true;
}

void Engine::stopAllSequences(Behaviour& owner) {
  for (auto& r : sequences_)
    if (r && r->owner == &owner) r->stopped = stopsDuringPass_ = true;
}

int Engine::runningSequenceCount(const Behaviour& owner) const {
  int n = 0;
  for (auto& r : sequences_)
    if (r && r->owner == &owner && !r->stopped && r->handle) ++n;
  return n;
}

int Engine::liveSequenceCount() const {
  int n = 0;
  for (auto& r : sequences_)
    if (r && !r->stopped && r->handle) ++n;
  return n;
}

void Engine::freeSequence(size_t index) {
  std::unique_ptr<SequenceRecord>& slot = sequences_[index];
  if (slot->handle) slot->handle.destroy();
  slot.reset();
  sequenceWakeAt_[index] = kForever;
  ++sequenceHoles_;
}

void Engine::runSequences() {
  const size_t n = sequences_.size();
  const double now = time_ + kWaitEpsilon;
  const uint64_t deaths = Component::destroyedCount();
  // Sequences still in their waits are passed over, unless something was
  // stopped or removed since the last pass: then each is looked at, in order.
  bool lookAtAll = stopsDuringPass_ || deaths != sequenceDeathsSeen_;
  sequenceDeathsSeen_ = deaths;
  // A resumed sequence, or a freed one's locals, may stop others or remove objects.
  auto noteChanges = [&] { lookAtAll = lookAtAll || stopsDuringPass_ || Component::destroyedCount() != deaths; };
  for (size_t i = 0; i < n; ++i) {
    if (!lookAtAll) {
      const double* wake = sequenceWakeAt_.data();
      while (i < n && wake[i] > now) ++i;
      if (i == n) break;
    }
    SequenceRecord* r = sequences_[i].get();
    if (!r) continue;
    if (r->stopped || !r->handle || !r->ownerToken->alive) {
      // Finished, stopped or orphaned before this pass: free it now.
      freeSequence(i);
      noteChanges();
      continue;
    }
    auto& w = r->handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case SequenceWait::Kind::Seconds: due = now >= w.untilTime; break;
      case SequenceWait::Kind::Frame: due = frameCount_ > w.afterFrame; break;
      case SequenceWait::Kind::None: due = true; break;
    }
    if (!due) continue;
    w.kind = SequenceWait::Kind::None;
    r->running = true;
    r->handle.resume();
    r->running = false;
    // The resume may have grown the lists: index again.
    if (r->handle.done())
      freeSequence(i);
    else
      sequenceWakeAt_[i] = wakeAt(r->handle.promise().wait);
    noteChanges();
  }
  // Sequences stopped during the pass go at its end, as a sequence's stop takes
  // effect at its next suspension (never one that is running).
  if (stopsDuringPass_) {
    stopsDuringPass_ = false;
    for (size_t i = 0; i < sequences_.size(); ++i) {
      SequenceRecord* r = sequences_[i].get();
      if (r && !r->running && (r->stopped || !r->ownerToken->alive)) freeSequence(i);
    }
  }
  // Compact now and then: most frames free one sequence or none.
  if (sequenceHoles_ * 2 > sequences_.size() || (sequenceHoles_ > 0 && sequences_.size() < 16)) {
    size_t kept = 0;
    for (size_t i = 0; i < sequences_.size(); ++i)
      if (sequences_[i]) {
        sequences_[kept] = std::move(sequences_[i]);
        sequenceWakeAt_[kept] = sequenceWakeAt_[i];
        ++kept;
      }
    sequences_.resize(kept);
    sequenceWakeAt_.resize(kept);
    sequenceHoles_ = 0;
  }
}

// ---------------------------------------------------------------- scenes

void Engine::loadScene(int buildIndex) {
  if (!sceneTable().byIndex(buildIndex)) {
    logError("no scene at build index ", buildIndex);
    return;
  }
  pendingScene_ = buildIndex;
}

bool Engine::loadScene(std::string_view name) {
  const SceneInfo* s = sceneTable().byName(name);
  if (!s) {
    logError("no scene named '", name, "'");
    return false;
  }
  loadScene(s->buildIndex);
  return true;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int buildIndex) {
  if (!sceneTable().byIndex(buildIndex)) {
    logError("no scene at build index ", buildIndex);
    return nullptr;
  }
  pendingAsync_ = std::make_shared<AsyncLoad>();
  pendingAsync_->buildIndex = buildIndex;
  pendingAsync_->framesLeft = 2;
  return pendingAsync_;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(std::string_view name) {
  const SceneInfo* s = sceneTable().byName(name);
  if (!s) {
    logError("no scene named '", name, "'");
    return nullptr;
  }
  return loadSceneAsync(s->buildIndex);
}

void Engine::loadSceneNow(int buildIndex) { switchScene(buildIndex); }

std::string Engine::activeSceneName() const {
  const SceneInfo* s = sceneTable().byIndex(activeScene_);
  return s ? s->name : std::string();
}

void Engine::switchScene(int buildIndex) {
  const SceneInfo* info = sceneTable().byIndex(buildIndex);
  if (!info) {
    logError("no scene at build index ", buildIndex);
    return;
  }
  flushRemovals();
  // Newest roots first, so later objects (which may point at earlier ones) go first.
  for (size_t i = objects_.size(); i-- > 0;) {
    GameObject* o = objects_[i].get();
    if (o && !o->parent() && !o->survivesSceneChange_) destroyNow(*o);
  }
  activeScene_ = buildIndex;
  ++sceneLoads_;
  logInfo("scene ", buildIndex, " (", info->name, ") entered");
  RunReport::recordScene(buildIndex, info->name, time_);
  if (info->build) info->build(*this);
}

}  // namespace bl
