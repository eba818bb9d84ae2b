// Objects and components come out of shared storage in large blocks: many of them, of several
// sizes and over several blocks, must each keep their own memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "support/EngineFixture.h"

using engine::SceneObject;
using test::EngineFixture;

namespace {

class ObjectStorageTest : public EngineFixture {};

// Two sizes of component, one of them near the largest the storage keeps.
class Small : public engine::Behaviour {
 public:
  int value = 0;
};
class Large : public engine::Behaviour {
 public:
  int values[900] = {};  // starts as zero, like every fresh place
};

TEST_F(ObjectStorageTest, ManyObjectsOverSeveralBlocksKeepTheirOwnValues) {
  // Objects alone take more than 2 MiB (a block) several times over; the large components too.
  constexpr int kObjects = 12000;
  std::vector<SceneObject*> objects;
  std::vector<Large*> larges;
  for (int i = 0; i < kObjects; ++i) {
    SceneObject& o = spawn("o" + std::to_string(i));
    o.transform().setPosition({static_cast<float>(i), 0, 0});
    o.addComponent<Small>().value = i;
    if (i % 4 == 0) {
      Large& l = o.addComponent<Large>();
      EXPECT_EQ(l.values[0] + l.values[899], 0);
      l.values[0] = i;
      l.values[899] = -i;
      larges.push_back(&l);
    }
    objects.push_back(&o);
  }
  for (int i = 0; i < kObjects; ++i) {
    SceneObject& o = *objects[static_cast<std::size_t>(i)];
    ASSERT_EQ(o.name(), "o" + std::to_string(i));
    ASSERT_EQ(o.transform().position().x, static_cast<float>(i));
    ASSERT_EQ(o.getComponent<Small>()->value, i);
  }
  for (std::size_t k = 0; k < larges.size(); ++k) {
    const int i = static_cast<int>(k) * 4;
    ASSERT_EQ(larges[k]->values[0], i);
    ASSERT_EQ(larges[k]->values[899], -i);
  }
}

}  // namespace
