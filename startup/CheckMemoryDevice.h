#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "state/CheckMemoryDeviceState.h"

// The low-memory guard: the device's low-memory notice opens a dialogue offering the storage
// settings, quitting, never asking again in this run, or cancel. The guard keeps its tree (the
// dialogue with it) alive across scene loads; a focus gain closes the dialogue.
//
// One guard lives per process: a guard loaded while another is running (the start scene loaded
// again) switches off its own tree before it becomes live and has it destroyed, so that one
// notice opens one dialogue.
class CheckMemoryDevice : public engine::Behaviour, public CheckMemoryDeviceState {
 public:
  static void describe(engine::ComponentTypeBuilder<CheckMemoryDevice>& t);

  void onLoad() override;
  void setUp() override;
  void onFocus(bool focused) override;

  void OnLowMemory();
  // Starts the action launcher on the guard's object or beneath it (the storage settings).
  void OpenStorageSettings();
  void QuiteApplicationNow();
  void NeverAskAgain();
  void CancelDialogue();

  engine::Ref<engine::SceneObject> LowMemoryDialogue;

 private:
  void checkDialogue() const;

  bool running_ = false;  // this is the process's guard
  bool retired_ = false;
};
