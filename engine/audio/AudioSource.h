#pragma once

#include <memory>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class SceneObject;
class World;

// Plays sounds from its object's position (taken when each sound starts) through the world's
// AudioSystem. Heard volume = volume x one-shot scale x listener volume.
//
// play() (re)starts the clip; playOneShot() layers a clip over whatever plays. stop() ends
// both kinds; isPlaying() tells of play()'s clip only. A disabled source or one on an inactive
// object plays nothing and says so in the log, as does a play without a clip. Sounds end with
// the source's destruction.
class AudioSource : public Behaviour {
 public:
  AudioSource();
  // A copy plays nothing yet; with playOnAwake it starts when it first becomes live.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  static void describe(ComponentTypeBuilder<AudioSource>& t);

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Another clip stops the one that plays.
  void setClip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return volume_; }
  // 0..1 (clamped), applied to what plays too; not-a-number is refused with a log line.
  void setVolume(float volume);
  // Metres within which the sound is heard at full volume; negative values count as 0.
  float minDistance() const { return minDistance_; }
  void setMinDistance(float metres);
  // Taken by the next play().
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  // Plays the clip when the source first becomes live, unless play() came first.
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }

  void play();
  void stop();
  bool isPlaying() const;
  // The volume scale multiplies the source's volume and may exceed 1.
  void playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1);

  // Plays a clip once from a new object named "One shot audio" at the position, at the
  // volume; the object is destroyed when the clip's length of game time has passed. Empty
  // (with a log line) when there is no clip.
  static Ref<SceneObject> playClipAtPoint(World& world,
                                          const std::shared_ptr<const AudioClip>& clip,
                                          Vector3 position, float volume = 1);

  void setUp() override;

 private:
  bool canPlay(const std::shared_ptr<const AudioClip>& clip) const;
  void report(const std::string& what) const;
  AudioBackend::Sound soundOf(const std::shared_ptr<const AudioClip>& clip, bool loop,
                              bool oneShot) const;

  AudioSystem* audio_;
  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  float minDistance_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = true;
  AudioSystem::VoiceId voice_ = 0;
  bool started_ = false;
};

}  // namespace engine
