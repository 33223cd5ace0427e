// Scene objects: hierarchy, transforms, handles, removal timing, finds.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

#include <glm/gtc/epsilon.hpp>

#include "support/engine_fixture.h"
#include "support/game_command.h"

namespace bl {
namespace {

using test::EngineTest;
class Objects : public EngineTest {};

// Compares each axis by itself, so a failure names the component that is off.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transforms, EulerConventionHeadingPitchRoll) {
  Engine e;
  GameObject& o = e.createObject("o");
  o.transform().setEulerAngles({0, 90, 0});
  expectNear(o.transform().forward(), {1, 0, 0});  // positive heading turns +Z to +X
  o.transform().setEulerAngles({30, 0, 0});
  EXPECT_LT(o.transform().forward().y, 0.0f);  // positive pitch: nose down
  o.transform().setEulerAngles({0, 0, 90});
  expectNear(o.transform().up(), {-1, 0, 0});
  // Round trip through odd angles; read back in [0, 360).
  const glm::vec3 cases[] = {{10, 200, 30}, {-20, -45, 170}, {80, 359, 1}};
  for (glm::vec3 c : cases) {
    o.transform().setEulerAngles(c);
    glm::quat q = o.transform().rotation();
    // The angles may come back as another triple for the same turn, for instance 315 for -45, so
    // the range is checked per angle and the turn itself through quaternions.
    glm::vec3 back = o.transform().eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    glm::quat q2 = quatFromEuler(back);
    // q and -q are the same rotation, hence the absolute value: a dot product of 1 or -1 both mean
    // that the turn survived.
    EXPECT_NEAR(std::abs(glm::dot(q, q2)), 1.0f, 1e-4f);
  }
}

TEST(Transforms, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
  Engine e;
  GameObject& p = e.createObject("p");
  p.transform().setPosition({10, 0, 0});
  p.transform().setEulerAngles({0, 90, 0});
  p.transform().setLocalScale({2, 2, 2});
  GameObject& c = e.createObject("c", &p);
  c.transform().setLocalPosition({0, 0, 1});
  // The local offset of 1 along Z doubles with the parent's scale, turns to +X with the heading of
  // 90, and is added to x 10, giving 12.
  expectNear(c.transform().position(), {12, 0, 0});
  expectNear(p.transform().inverseTransformPoint(c.transform().position()), {0, 0, 1});
  // With true, the world pose is kept and the local one is worked out anew; hanging the child back
  // on the same parent must therefore restore local (0, 0, 1).
  c.setParent(nullptr, true);
  expectNear(c.transform().position(), {12, 0, 0});
  expectNear(c.transform().forward(), {1, 0, 0});
  c.setParent(&p, true);
  expectNear(c.transform().localPosition(), {0, 0, 1});
}

TEST(Transforms, WorldPointsRoundTripThroughTurnedScaledChains) {
  // Uneven scales and turns on every level: the step-by-step inverse must agree
  // with the inverted matrix chain, and setPosition must land where it was asked.
  Engine e;
  GameObject& a = e.createObject("a");
  GameObject& b = e.createObject("b", &a);
  GameObject& c = e.createObject("c", &b);
  a.transform().setLocalPosition({5, -2, 7});
  a.transform().setLocalEulerAngles({10, 35, -20});
  a.transform().setLocalScale({2, 1, 0.5f});
  b.transform().setLocalPosition({-1, 3, 0.25f});
  b.transform().setLocalEulerAngles({-40, 120, 15});
  b.transform().setLocalScale({0.75f, 3, 1.5f});
  const glm::vec3 targets[] = {{0, 0, 0}, {12, -4, 3}, {-100, 50, 250}};
  for (glm::vec3 target : targets) {
    // The whole chain inverted as one matrix serves as the independent answer for the step-by-step
    // inverse.
    glm::vec3 viaMatrix = glm::vec3(b.transform().worldToLocal() * glm::vec4(target, 1.0f));
    expectNear(b.transform().inverseTransformPoint(target), viaMatrix, 1e-3f);
    // The target is a world point, so c has to convert it through the uneven scales and turns of
    // both a and b before storing it as a local position.
    c.transform().setPosition(target);
    expectNear(c.transform().position(), target, 1e-3f);
  }
  // Many points at once are each what one alone gives, to the bit, on a chain
  // that inverts level by level and on one with a flat (zero-scale) level.
  for (glm::vec3 flat : {glm::vec3(0.75f, 3, 1.5f), glm::vec3(0.75f, 0, 1.5f)}) {
    b.transform().setLocalScale(flat);
    glm::vec3 many[std::size(targets)];
    b.transform().inverseTransformPoints(targets, many, std::size(targets));
    for (size_t i = 0; i < std::size(targets); ++i) {
      const glm::vec3 one = b.transform().inverseTransformPoint(targets[i]);
      // Compared as bytes because == would let 0 pass for -0 and would reject a NaN against the
      // same NaN, either of which a zero scale could bring up.
      EXPECT_EQ(std::memcmp(&many[i], &one, sizeof one), 0) << "point " << i << ", scale y " << flat.y;
    }
  }
}

// The serial is one counter for the whole program. It has to move when a watched transform or an
// ancestor of it changes, and stay still for everything else, so a reader can skip work while it
// is unchanged.
TEST(Transforms, WatchedSerialMovesForWatchedChainsOnly) {
  Engine e;
  GameObject& root = e.createObject("root");
  GameObject& piece = e.createObject("piece", &root);
  GameObject& elsewhere = e.createObject("elsewhere");
  GameObject& aside = e.createObject("aside");
  piece.transform().watch();
  struct Case {
    const char* what;
    std::function<void()> act;
    bool moves;
  };
  // The cases build on each other and must keep their order: "set where it is" relies on the
  // position given by the first case, and the two parent cases at the end rely on the piece having
  // moved from root to aside.
  const Case cases[] = {
      {"the piece moves",
       [&] {
         piece.transform().setLocalPosition({1, 0, 0});
       },
       true},
      {"its parent turns",
       [&] {
         root.transform().setLocalEulerAngles({0, 30, 0});
       },
       true},
      {"an unrelated object moves",
       [&] {
         elsewhere.transform().setLocalPosition({5, 0, 0});
       },
       false},
      {"the piece is set where it is",
       [&] {
         piece.transform().setLocalPosition({1, 0, 0});
       },
       false},
      {"the piece changes layer", [&] { piece.setLayer(3); }, true},
      {"the piece moves to a new parent", [&] { piece.setParent(&aside, false); }, true},
      {"the old parent moves",
       [&] {
         root.transform().setLocalPosition({0, 9, 0});
       },
       false},
      {"the new parent moves",
       [&] {
         aside.transform().setLocalScale({2, 2, 2});
       },
       true},
  };
  for (const Case& c : cases) {
    // Read afresh for each case, since only a change matters and not by how much the serial moves.
    uint64_t before = Transform::watchedChangeSerial();
    c.act();
    EXPECT_EQ(Transform::watchedChangeSerial() != before, c.moves) << c.what;
  }
  // After this, neither the former piece nor its parent may move the serial, although both really
  // change place below.
  piece.transform().unwatch();
  uint64_t before = Transform::watchedChangeSerial();
  aside.transform().setLocalPosition({3, 3, 3});
  piece.transform().setLocalPosition({4, 4, 4});
  EXPECT_EQ(Transform::watchedChangeSerial(), before) << "nothing is watched any more";
}

TEST_F(Objects, ActiveInHierarchyNeedsEveryAncestor) {
  GameObject& a = engine->createObject("a");
  GameObject& b = engine->createObject("b", &a);
  GameObject& c = engine->createObject("c", &b);
  b.setActive(false);
  // Switching off b leaves c's own flag alone; only the answer for the hierarchy changes, and it
  // comes back by itself once every ancestor is active again.
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(c.activeInHierarchy());
  b.setActive(true);
  a.setActive(false);
  EXPECT_FALSE(c.activeInHierarchy());
  a.setActive(true);
  EXPECT_TRUE(c.activeInHierarchy());
  EXPECT_EQ(a.child(0), &b);
  // An index past the last child gives null, so callers can probe for a child without checking the
  // count.
  EXPECT_EQ(a.child(1), nullptr);
  // c is a grandchild of a, so the search by name goes deeper than the direct children.
  EXPECT_EQ(a.findChild("c"), &c);
}

struct Marker : Behaviour {};
struct Other : Behaviour {};

TEST_F(Objects, ComponentLookupOnObjectAndNearestAncestor) {
  GameObject& root = engine->createObject("root");
  GameObject& mid = engine->createObject("mid", &root);
  GameObject& leaf = engine->createObject("leaf", &mid);
  auto& rootMarker = root.addComponent<Marker>();
  auto& midMarker = mid.addComponent<Marker>();
  // getComponent looks at the object alone, while getComponentInParent starts at the object itself
  // and climbs to the first match. The leaf therefore gets mid's marker, not root's, and root
  // finds its own.
  EXPECT_EQ(leaf.getComponent<Marker>(), nullptr);
  EXPECT_EQ(leaf.getComponentInParent<Marker>(), &midMarker);
  EXPECT_EQ(root.getComponentInParent<Marker>(), &rootMarker);
  EXPECT_EQ(leaf.getComponentInParent<Other>(), nullptr);
  auto& second = root.addComponent<Marker>();
  EXPECT_EQ(root.getComponent<Marker>(1), &second);
  EXPECT_EQ(root.getComponent<Marker>(2), nullptr);
  mid.setActive(false);
  // Root holds two markers and mid one. With mid inactive the plain search returns 2, and passing
  // true includes the inactive object and returns 3.
  EXPECT_EQ(root.getComponentsInChildren<Marker>().size(), 2u);
  EXPECT_EQ(root.getComponentsInChildren<Marker>(true).size(), 3u);
}

struct Shape : Behaviour {};
struct Round : Shape {};
struct Square : Shape {};
// Not a component at all, yet it has a virtual function, so dynamic_cast can reach it sideways
// from a component that also derives from it.
struct Labelled {
  virtual ~Labelled() = default;
  int label = 7;
};
// Labelled is the second base, so its part normally lies at another address than the component
// itself. A lookup that returned the pointer unconverted would read a wrong label.
struct NamedRound : Round, Labelled {};

TEST_F(Objects, ComponentLookupMatchesBaseDerivedAndSideTypesAlike) {
  // Lookups remember which component types do not convert; asking again, asking
  // for another type and adding components later must all still answer right.
  GameObject& o = engine->createObject("o");
  o.addComponent<Other>();
  auto& square = o.addComponent<Square>();
  auto& round = o.addComponent<Round>();
  auto& named = o.addComponent<NamedRound>();
  // The second pass asks again once the misses of the first are remembered, and must give the same
  // answers.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(o.getComponent<Shape>(), &square) << "first that converts, not the exact type";
    EXPECT_EQ(o.getComponent<Round>(), &round);
    EXPECT_EQ(o.getComponent<Round>(1), &named);
    EXPECT_EQ(o.getComponent<Labelled>(), static_cast<Labelled*>(&named));
    EXPECT_EQ(o.getComponent<Labelled>()->label, 7);
    EXPECT_EQ(o.getComponents<Shape>().size(), 3u);
    EXPECT_EQ(o.getComponent<Marker>(), nullptr);
  }
  GameObject& later = engine->createObject("later");
  later.addComponent<Round>();
  // This miss is asked for on purpose before a Square is added: what is remembered must concern
  // the types, not this object, or the Square added next would stay hidden.
  EXPECT_EQ(later.getComponent<Square>(), nullptr);
  auto& laterSquare = later.addComponent<Square>();
  EXPECT_EQ(later.getComponent<Square>(), &laterSquare);
  EXPECT_EQ(later.getComponentInChildren<Shape>(), later.getComponent<Round>());
}

// Every N makes a distinct component type, a cheap way to get more types than the lookup can
// remember.
template <int N>
struct Filler : Behaviour {};

template <int... N>
std::vector<Component*> addFillers(GameObject& o, std::integer_sequence<int, N...>) {
  // Inside braces the pack is evaluated from left to right, so fillers are added in order and
  // element N of the result is the Filler<N>.
  return {&o.addComponent<Filler<N>>()...};
}

TEST_F(Objects, ComponentLookupStaysRightPastTheRememberedMisses) {
  // More component types that do not convert than the lookup remembers: the
  // ones past that are asked of dynamic_cast each time, with the same answers.
  GameObject& o = engine->createObject("o");
  // Numbers 0 to kLast make kMax + 8 filler types, eight more than the limit, so the Round added
  // after them lies behind types that no longer fit.
  constexpr int kLast = object_detail::TypeMisses::kMax + 7;
  const std::vector<Component*> fillers = addFillers(o, std::make_integer_sequence<int, kLast + 1>{});
  auto& round = o.addComponent<Round>();
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(o.getComponent<Shape>(), &round);
    EXPECT_EQ(o.getComponent<Square>(), nullptr);
    // Each filler is found as itself, not as a neighbour of its kind, and a base
    // every filler converts to finds the first of them.
    EXPECT_EQ(o.getComponent<Filler<3>>(), fillers[3]);
    EXPECT_EQ(o.getComponent<Filler<kLast>>(), fillers[kLast]);
    EXPECT_EQ(o.getComponent<Behaviour>(), fillers[0]);
  }
  // Added after three passes of failed lookups for Square, and still found at once.
  auto& square = o.addComponent<Square>();
  EXPECT_EQ(o.getComponent<Square>(), &square);
}

TEST_F(Objects, RemovalTakesEffectAtEndOfFrameAndHandlesSeeIt) {
  struct Remover : Behaviour {
    GameObject* target = nullptr;
    bool sawChildDuringFrame = false;
    void update() override {
      if (!target) return;
      // Fetched before the destroy call, so the check that follows does not depend on what the
      // target still knows of its parent.
      GameObject* parent = target->parent();
      destroy(*target);
      // Child indices stay valid while a group is walked.
      sawChildDuringFrame = parent->child(0) == target;
      // Cleared so that a further frame would neither destroy the target again nor touch it once
      // it is gone.
      target = nullptr;
    }
  };
  GameObject& group = engine->createObject("group");
  GameObject& first = engine->createObject("first", &group);
  engine->createObject("second", &group);
  auto& marker = first.addComponent<Marker>();
  Ref<GameObject> ref(first);
  Ref<Marker> markerRef(marker);
  auto& r = engine->createObject("remover").addComponent<Remover>();
  r.target = &first;
  EXPECT_TRUE(ref.alive());
  engine->frame(1.0f / 60.0f);
  EXPECT_TRUE(r.sawChildDuringFrame);
  EXPECT_FALSE(ref.alive());
  // Only the object was destroyed, but its components go with it, so a handle to one of them must
  // read as dead too.
  EXPECT_FALSE(markerRef.alive());
  EXPECT_EQ(markerRef.get(), nullptr);
  EXPECT_EQ(group.childCount(), 1);
  EXPECT_EQ(group.child(0)->name(), "second");
}

// A dead handle must never reach freed memory: reading through one stops the
// program in every build type, not only where assert is compiled in.
TEST_F(Objects, DereferencingADeadHandleStopsTheProgram) {
  // The threadsafe style re-executes this test binary, which an emulated test
  // cannot (the kernel cannot start a foreign program by itself): there the
  // child is forked and not re-executed.
  GTEST_FLAG_SET(death_test_style, test::underEmulator() ? "fast" : "threadsafe");
  Ref<GameObject> gone;
  {
    // The reference lives only in this block; after the frame the object is gone and the handle
    // outside is all that is left of it.
    GameObject& o = engine->createObject("doomed");
    gone = o;
    engine->destroy(o);
    engine->frame(1.0f / 60.0f);
  }
  ASSERT_FALSE(gone.alive());
  EXPECT_EQ(gone.get(), nullptr);
  // The statement runs in a child process, so this one survives to test the next way in. Both
  // operators are covered, and so is a handle that never had a target.
  EXPECT_DEATH((void)gone->name(), "target is gone");
  EXPECT_DEATH((void)(*gone).name(), "target is gone");
  Ref<GameObject> never;
  EXPECT_DEATH((void)never->name(), "target is gone");
}

TEST_F(Objects, DestroyCallsDisableThenDestroyOnce) {
  struct Hooks : Behaviour {
    // The counters live in the test and not in the component, because the component no longer
    // exists when they are read.
    int* disables;
    int* destroys;
    void onDisable() override { ++*disables; }
    void onDestroy() override { ++*destroys; }
  };
  int disables = 0, destroys = 0;
  GameObject& o = engine->createObject("o");
  GameObject& child = engine->createObject("child", &o);
  auto& h = child.addComponent<Hooks>();
  h.disables = &disables;
  h.destroys = &destroys;
  destroy(o);
  // A second destroy in the same frame must change nothing. The hooks sit on a child, so the test
  // also shows that removing a parent runs them there, once each.
  destroy(o);
  frames(1);
  EXPECT_EQ(disables, 1);
  EXPECT_EQ(destroys, 1);
}

TEST_F(Objects, FindsWalkCreationOrderAndSkipInactive) {
  GameObject& a = engine->createObject("car");
  GameObject& b = engine->createObject("car");
  GameObject& c = engine->createObject("car");
  a.setTag("Player");
  c.setTag("Player");
  b.setTag("Player");  // tagged last, still found in creation order
  auto all = engine->findAllWithTag("Player");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], &a);
  EXPECT_EQ(all[1], &b);
  EXPECT_EQ(all[2], &c);
  a.setActive(false);
  EXPECT_EQ(engine->findWithTag("Player"), &b);
  EXPECT_EQ(engine->find("car"), &b);
  // A new tag replaces the old one: with a inactive and b retagged, c is the only "Player" left to
  // find.
  b.setTag("MyCarTag");
  EXPECT_EQ(engine->findAllWithTag("Player").size(), 1u);
  EXPECT_EQ(engine->findWithTag("MyCarTag"), &b);
  EXPECT_EQ(engine->findWithTag("Nothing"), nullptr);
  destroy(c);
  frames(1);
  // By now a is inactive, b carries another tag and c is removed, so nothing matches.
  EXPECT_EQ(engine->findWithTag("Player"), nullptr);
}

}  // namespace
}  // namespace bl
