#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/assets/AnimationClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "player/PlayerRelativeControl.h"
#include "state/FireButtonState.h"
#include "state/GameState.h"
#include "support/EngineFixture.h"

namespace test {

using Clip = PlayerRelativeControl::Clip;

struct ClipField {
  const char* name;
  Clip PlayerRelativeControl::*member;
};

#define STAGBOW_CLIP(n)           \
  ClipField {                     \
#n, &PlayerRelativeControl::n \
  }

// Every clip field of the controller, in declaration order.
inline const std::vector<ClipField>& clipFields() {
  static const std::vector<ClipField> fields = {
      STAGBOW_CLIP(runPlayerWithoutWeaponForwAnim),
      STAGBOW_CLIP(runPlayerWithSwordForwAnim),
      STAGBOW_CLIP(runPlayerWithBowForwAnim),
      STAGBOW_CLIP(runPlayerWithoutWeaponBackAnim),
      STAGBOW_CLIP(runPlayerWithSwordBackAnim),
      STAGBOW_CLIP(runPlayerWithBowBackAnim),
      STAGBOW_CLIP(attackPlayerWithoutWeaponAnim1),
      STAGBOW_CLIP(attackPlayerWithoutWeaponAnim2),
      STAGBOW_CLIP(attackPlayerWithSwordAnim1),
      STAGBOW_CLIP(attackPlayerWithSwordAnim2),
      STAGBOW_CLIP(attackPlayerWithBowAnim),
      STAGBOW_CLIP(runPlayerWithoutWeaponRightAnim),
      STAGBOW_CLIP(runPlayerWithSwordRightAnim),
      STAGBOW_CLIP(runPlayerWithBowRightAnim),
      STAGBOW_CLIP(runPlayerWithoutWeaponLeftAnim),
      STAGBOW_CLIP(runPlayerWithSwordLeftAnim),
      STAGBOW_CLIP(runPlayerWithBowLeftAnim),
      STAGBOW_CLIP(idlePlayerWithoutWeaponAnim),
      STAGBOW_CLIP(idlePlayerWithSwordAnim),
      STAGBOW_CLIP(idlePlayerWithBowAnim),
      STAGBOW_CLIP(jumpPlayerWithoutWeaponAnim),
      STAGBOW_CLIP(playerwalkAnim),
      STAGBOW_CLIP(HorseGetOnAnim),
      STAGBOW_CLIP(HorseGetOffAnim),
      STAGBOW_CLIP(HorseIdleAnim),
      STAGBOW_CLIP(HorseRunAnim),
      STAGBOW_CLIP(HorseJumpAnim),
      STAGBOW_CLIP(HorseLeftTurnAnim),
      STAGBOW_CLIP(HorseRightTurnAnim),
      STAGBOW_CLIP(HorseAttackWithBowAnim),
      STAGBOW_CLIP(horsewalkAnim),
      STAGBOW_CLIP(Horsetwolegjump),
      STAGBOW_CLIP(PlayerGetOnAnim),
      STAGBOW_CLIP(PlayerGetOffAnim),
      STAGBOW_CLIP(PlayerIdleAnim),
      STAGBOW_CLIP(PlayerRunAnim),
      STAGBOW_CLIP(PlayerRunSwordAnim),
      STAGBOW_CLIP(PlayerRunBowAnim),
      STAGBOW_CLIP(PlayerJumpAnim),
      STAGBOW_CLIP(PlayerLeftTurnAnim),
      STAGBOW_CLIP(PlayerRightTurnAnim),
      STAGBOW_CLIP(PlayerAttackWithBowAnim),
      STAGBOW_CLIP(playertwoleghorseAnim),
      STAGBOW_CLIP(runPlayerBackAnim),
      STAGBOW_CLIP(runPlayerForwAnim),
      STAGBOW_CLIP(runPlayerAimForwAnim),
      STAGBOW_CLIP(runPlayerAimBackAnim),
      STAGBOW_CLIP(runPlayerAimRightAnim),
      STAGBOW_CLIP(runPlayerAimLeftAnim),
      STAGBOW_CLIP(idlePlayerAnim),
      STAGBOW_CLIP(shootFrontPlayerAnim),
      STAGBOW_CLIP(deathAnim),
  };
  return fields;
}

#undef STAGBOW_CLIP

// Names each case of a parameterised test after its `name` member.
struct CaseName {
  template <class T>
  std::string operator()(const testing::TestParamInfo<T>& param) const {
    return param.param.name;
  }
};

// Runs a hook in its step; created after the player, so it sees the frame's clip requests
// before the animation pass settles them.
class StepProbe : public engine::Behaviour {
 public:
  std::function<void()> onStep;
  void step() override {
    if (onStep) {
      onStep();
    }
  }
};

// A level in miniature: a floor, the player with its controller, camera pivot and main camera,
// the archer model under its on-foot parent, the horse with saddle and spine bones, and the
// three weapon objects. Every clip is named after its field, loops, and has a state on both the
// archer and the saddle (plus the archer's "idle").
class PlayerWorld : public test::EngineFixture {
 protected:
  static constexpr const char* kSaddleBone = "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1";

  void SetUp() override {
    GameState::resetToProgramStart();
    // As in play: the combat controller has set up and shown the bow, and the first mount of
    // the run is long past.
    FireButtonState::MAX_HEALTH = 1000.0f;
    FireButtonState::noWeaponSelected = false;
    FireButtonState::bowSelected = true;
    FireButtonState::playIdleNow = true;
    FireButtonState::getOff = false;

    engine::SceneObject& floor = spawn("Floor");
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<engine::BoxCollider>().size = {1000.0f, 1.0f, 1000.0f};

    player = &spawn("Player");
    player->addComponent<engine::CharacterController>();
    control = &player->addComponent<PlayerRelativeControl>();

    pivot = &spawn("CameraPivot", player);
    pivot->transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    camera = &spawn("Main Camera", pivot);
    camera->addComponent<engine::Camera>().isMain = true;

    archerParent = &spawn("ArcherParent", player);
    archer = &spawn("ArcherPlayer", archerParent);
    archerAnimation = &archer->addComponent<engine::Animation>();

    horse = &spawn("Horse", player);
    horse->transform().setLocalPosition({0.0f, 0.0f, 1.0f});
    saddle = &spawn("horseSaddle", horse);
    saddleAnimation = &saddle->addComponent<engine::Animation>();
    saddleRenderer = &saddle->addComponent<engine::Renderer>();
    engine::SceneObject* bone = horse;
    for (const char* name : {"Bip01", "Bip01 Pelvis", "Bip01 Spine", "Bip01 Spine1"}) {
      bone = &spawn(name, bone);
      bone->transform().setLocalPosition({0.0f, 0.4f, 0.1f});
    }
    spine = bone;

    sword = &spawn("Sword", archer);
    bow = &spawn("Bow", archer);
    quiver = &spawn("Quiver", archer);

    std::vector<Clip> clips;
    for (const ClipField& f : clipFields()) {
      Clip clip =
          std::make_shared<const engine::AnimationClip>(f.name, 1.0f, engine::WrapMode::Loop);
      control->*f.member = clip;
      clips.push_back(clip);
    }
    clips.push_back(
        std::make_shared<const engine::AnimationClip>("idle", 1.0f, engine::WrapMode::Loop));
    archerAnimation->setClips(clips);
    saddleAnimation->setClips(clips);

    control->cameraPivot = &pivot->transform();
    control->cameraPivotParent = &archerParent->transform();
    control->archer = &archer->transform();
    control->horse = &horse->transform();
    control->sword = sword;
    control->bow = bow;
    control->quiver = quiver;
  }

  void TearDown() override { GameState::resetToProgramStart(); }

  void setJoystick(float h, float v) {
    world.input().setAxis("Horizontal", h);
    world.input().setAxis("Vertical", v);
  }

  // The states still playing once the same input has held for a second: the clip that the
  // frame's last clip request on the model asked for.
  static std::set<std::string> playing(const engine::Animation& animation) {
    std::set<std::string> names;
    for (const Clip& clip : animation.clips()) {
      if (animation.isPlaying(clip->name())) {
        names.insert(clip->name());
      }
    }
    return names;
  }

  engine::SceneObject* player = nullptr;
  PlayerRelativeControl* control = nullptr;
  engine::SceneObject* pivot = nullptr;
  engine::SceneObject* camera = nullptr;
  engine::SceneObject* archerParent = nullptr;
  engine::SceneObject* archer = nullptr;
  engine::Animation* archerAnimation = nullptr;
  engine::SceneObject* horse = nullptr;
  engine::SceneObject* saddle = nullptr;
  engine::Animation* saddleAnimation = nullptr;
  engine::Renderer* saddleRenderer = nullptr;
  engine::SceneObject* spine = nullptr;
  engine::SceneObject* sword = nullptr;
  engine::SceneObject* bow = nullptr;
  engine::SceneObject* quiver = nullptr;
};

}  // namespace test
