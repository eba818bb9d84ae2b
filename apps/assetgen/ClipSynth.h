#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Makes the game's animation clips from code as NAME.clip.json: bone curves sampled from
// poses of the generated skeletons (ModelSynth), with the lengths and wrap modes the content
// times its behaviours by. Walks and runs swing the legs in step, turns bend the body, grazing
// lowers the head to the ground, deaths fall over, the shot draws the arrow from the quiver to
// the string and holds the draw where the arrow leaves the hand.
//
// Bone paths start where the clip plays: the archer's clips on "ArcherPlayer" and the horse's
// on "horseSaddle" at the skeleton's "Bip01"; an animal's clips that its own object plays
// reach the skeleton through its "Model" child, those of the model directly.
class ClipSynth {
 public:
  struct Curve {
    std::string path;
    std::vector<std::pair<float, engine::Vector3>> position;  // empty: the clip leaves it
    std::vector<std::pair<float, engine::Quaternion>> rotation;
  };
  struct Clip {
    std::string name;
    float length;          // seconds
    std::string wrapMode;  // "Loop" or "Once"
    std::vector<Curve> curves;
  };

  static std::vector<Clip> all();
  static std::string json(const Clip& clip);
  // Writes every clip into folder; false (with the reason in `error`) when a file fails.
  static bool writeAll(const std::filesystem::path& folder, std::string& error);
};
