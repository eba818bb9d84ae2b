// Every walk of an object tree copes with trees far deeper than content may build (code can
// nest objects without limit): no walk takes a call per level.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace test {
namespace {

TEST(DeepTreeTest, ATreeOfTenThousandLevelsMovesActivatesCopiesFindsAndDestroys) {
  constexpr int kDepth = 10000;
  engine::World world;
  engine::SceneObject& root = world.createObject("root");
  engine::SceneObject* last = &root;
  for (int i = 0; i < kDepth; ++i) {
    engine::SceneObject& o = world.createObject("n");
    o.transform().setParent(&last->transform(), false);
    o.transform().setLocalPosition({0, 1, 0});
    last = &o;
  }
  last->addComponent<engine::BoxCollider>();

  root.transform().setLocalPosition({1, 0, 0});  // every level goes stale
  EXPECT_FLOAT_EQ(last->transform().position().y, static_cast<float>(kDepth));
  EXPECT_FLOAT_EQ(last->transform().position().x, 1.0f);

  root.setActive(false);
  EXPECT_FALSE(last->activeInHierarchy());
  root.setActive(true);
  EXPECT_TRUE(root.getComponentInChildren<engine::BoxCollider>());
  EXPECT_EQ(last->path().size(), 4 + 2 * static_cast<std::size_t>(kDepth));

  engine::SceneObject& copy = world.instantiate(root);
  EXPECT_TRUE(copy.getComponentInChildren<engine::BoxCollider>());
  world.runFrames(2, 1.0 / 60);
  const engine::Ref<engine::SceneObject> deepest(*last);
  world.destroy(root);
  world.destroy(copy);
  world.runFrames(2, 1.0 / 60);
  EXPECT_FALSE(deepest);
}

}  // namespace
}  // namespace test
