/*
 * Computes keyframed animation clips for an archer and for horse, deer and wolf skeletons, and
 * saves each as a JSON file. archerClips and beastClips list the clips as Specs, each pairing a
 * name, length and skeleton with a function that poses the bones for a moment u of the clip.
 * sample runs that function at even steps and collects the bones' curves, json turns them into
 * text, and writeAll drives the whole chain. Pose functions act through Poser, where turns add up
 * but set and place overwrite, so reach discards earlier turns of the same arm.
 */
#include "apps/assetgen/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>

#include "apps/assetgen/ModelSynth.h"
#include "apps/assetgen/Skeleton.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTau = 2.0f * kPi;
// Sampling density; sample rounds the number of steps up and takes at least kFewestKeys, so that
// short clips still get a usable curve.
constexpr float kKeysPerSecond = 12.0f;
constexpr int kFewestKeys = 8;

// Angles are in degrees; the order is pitch, yaw, roll throughout.
Quaternion euler(float pitch, float yaw, float roll) {
  return Quaternion::fromEuler({pitch, yaw, roll});
}

// Smoothstep: the slope is zero at 0 and at 1, so motions built from several keys start and stop
// softly at each one. An x of 0.25 gives 0.0625 * 2.5 = 0.156.
float smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

// A value eased between keys (u, value), u rising from 0 to 1; held before the first key and
// after the last.
template <class V, class Mix>
V eased(const std::vector<std::pair<float, V>>& keys, float u, Mix mix) {
  // The list must hold at least one key, since front() of an empty vector is undefined.
  if (u <= keys.front().first) {
    return keys.front().second;
  }
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (u <= keys[i].first) {
      // Earlier rounds have ruled out u at or before the previous key, so with rising keys f is
      // above 0 and at most 1. With keys (0.4, 0) and (0.8, 1), u = 0.5 gives f = 0.25 and an
      // eased value of 0.156.
      const float span = keys[i].first - keys[i - 1].first;
      const float f = span > 0 ? (u - keys[i - 1].first) / span : 1.0f;
      return mix(keys[i - 1].second, keys[i].second, smooth(f));
    }
  }
  return keys.back().second;
}

float easedFloat(const std::vector<std::pair<float, float>>& keys, float u) {
  return eased(keys, u, [](float a, float b, float f) { return a + (b - a) * f; });
}

// A pose being made from the rest pose, bones turned by name.
class Poser {
 public:
  // Starts from the rest pose, so a bone that the pose function leaves alone keeps its rest
  // rotation.
  explicit Poser(const Skeleton& s) : s_(s), pose_(s.restPose()) {}

  // Turns the bone further, in its parent's axes: pitch (+ tips a hanging bone back), yaw
  // (+ turns right), roll (+ swings a hanging bone's end to the right).
  void turn(const std::string& bone, float pitch, float yaw, float roll) {
    Quaternion& q = pose_.rotation.at(static_cast<std::size_t>(s_.index(bone)));
    // Multiplying on the left applies the new turn after those already made. Turns about different
    // axes don't commute, so swapping two calls for one bone can change the pose. Normalising
    // keeps rounding errors from building up over many calls.
    q = (euler(pitch, yaw, roll) * q).normalized();
  }
  // Replaces the bone's rotation relative to its parent, dropping what earlier turns did to it.
  void set(const std::string& bone, Quaternion q) {
    pose_.rotation.at(static_cast<std::size_t>(s_.index(bone))) = q.normalized();
  }
  // Adds to the root position, so several moves sum up.
  void move(Vector3 by) { pose_.rootPosition += by; }
  // Overwrites the root position, including earlier moves; a move that should count has to come
  // afterwards.
  void place(Vector3 at) { pose_.rootPosition = at; }

  const Skeleton& skeleton() const { return s_; }
  const Skeleton::Pose& pose() const { return pose_; }
  // Where the bone stands with the turns made so far. The whole skeleton is placed anew at each
  // call, so a result taken before a later turn doesn't follow it.
  Skeleton::Placement at(const std::string& bone) const {
    return s_.place(pose_).at(static_cast<std::size_t>(s_.index(bone)));
  }

 private:
  // A reference, so the skeleton has to outlive the Poser.
  const Skeleton& s_;
  Skeleton::Pose pose_;
};

// A whole object's motion beside the bones (an animal's model tipping over).
struct Whole {
  // Written to the clip as it stands; the Spec's prefixes are not put before it.
  std::string path;
  // Receives a default position and rotation at each key and is to fill in both.
  std::function<void(float u, Vector3& position, Quaternion& rotation)> motion;
};

// The recipe for one clip. A null skeleton makes a clip with a length and wrap mode but no curves;
// pose may then be empty because it isn't called. With a skeleton, pose must hold a function,
// since calling an empty std::function throws.
struct Spec {
  using Pose = std::function<void(Poser&, float u)>;  // u: 0 to 1 over the clip
  Spec(std::string n, float l, bool lp, const Skeleton* s, std::vector<std::string> p, Pose f)
      : name(std::move(n)),
        length(l),
        loop(lp),
        skeleton(s),
        prefixes(std::move(p)),
        pose(std::move(f)) {}

  std::string name;
  float length;
  bool loop;
  // Not owned; it must stay valid until sample has run. The clip lists point it at function-local
  // statics, which live until the program ends.
  const Skeleton* skeleton;
  // Each prefix gets a full copy of the bone curves: with "Model/" and "", every bone is written
  // twice, under two paths. An empty list drops the bone curves.
  std::vector<std::string> prefixes;  // where the bone paths start
  // Called once per key on a fresh Poser, so it has to work out the pose from u alone and can't
  // build on the previous key.
  Pose pose;
  std::vector<Whole> wholes;
};

// Evaluates the recipe at even steps. The curves are gathered once per bone without a path, then
// copied out under each prefix.
ClipSynth::Clip sample(const Spec& spec) {
  ClipSynth::Clip clip{spec.name, spec.length, spec.loop ? "Loop" : "Once", {}};
  if (!spec.skeleton) {
    return clip;
  }
  // A 1.1 s clip needs 13.2 steps, rounded up to 14. A 0.5 s clip would get 6 and is raised to 8,
  // which puts its keys 0.0625 s apart.
  const int keys = std::max(kFewestKeys, static_cast<int>(std::ceil(spec.length * kKeysPerSecond)));
  const std::size_t bones = spec.skeleton->size();
  std::vector<ClipSynth::Curve> curves(bones);
  std::vector<ClipSynth::Curve> wholes(spec.wholes.size());
  // Runs through keys inclusive, giving one more sample than steps, so that the last key lands on
  // the clip's full length with u = 1. A looping pose function should therefore give the same pose
  // at u = 0 and u = 1, or the loop will jump.
  for (int k = 0; k <= keys; ++k) {
    const float u = static_cast<float>(k) / static_cast<float>(keys);
    const float t = spec.length * u;
    // A new Poser for every key; reusing one would pile this key's turns on top of the last one's.
    Poser p(*spec.skeleton);
    spec.pose(p, u);
    for (std::size_t b = 0; b < bones; ++b) {
      curves[b].rotation.push_back({t, p.pose().rotation[b]});
    }
    // The root position goes on bone 0, the one bone curve with positions; the others carry
    // rotations alone. The skeleton must have at least one bone.
    curves[0].position.push_back({t, p.pose().rootPosition});
    for (std::size_t w = 0; w < spec.wholes.size(); ++w) {
      Vector3 position;
      Quaternion rotation;
      spec.wholes[w].motion(u, position, rotation);
      wholes[w].position.push_back({t, position});
      wholes[w].rotation.push_back({t, rotation});
    }
  }
  for (const std::string& prefix : spec.prefixes) {
    for (std::size_t b = 0; b < bones; ++b) {
      // A copy, because the next prefix needs the same curves again. The whole-object curves below
      // are used once and can be moved.
      ClipSynth::Curve c = curves[b];
      c.path = prefix + spec.skeleton->path(static_cast<int>(b));
      clip.curves.push_back(std::move(c));
    }
  }
  for (std::size_t w = 0; w < spec.wholes.size(); ++w) {
    wholes[w].path = spec.wholes[w].path;
    clip.curves.push_back(std::move(wholes[w]));
  }
  return clip;
}

// ===================================================================== the archer

const Skeleton& archer() {
  // Built at first use and then shared. Specs keep its address, so it must remain a static and not
  // become a value returned by copy.
  static const Skeleton s = ModelSynth::archerSkeleton();
  return s;
}

// Makes the skeleton's bone name: "L" and "Hand" give "Bip01 L Hand". Callers also read the first
// letter of the side to choose signs.
std::string side(const char* which, const char* bone) {
  return std::string("Bip01 ") + which + " " + bone;
}

// A target for a hand in the axes of "Bip01 Spine1", so that it rides with the body.
struct HandTarget {
  Vector3 position;
  Quaternion rotation;
};

// The shooting stance: the body turned a quarter of the way to side-on, the bow arm out.
constexpr float kStanceTwist = 25.0f;  // degrees at each spine bone

// The yaw is shared between two spine bones, which spreads the bend. It adds to turns already
// made, so calling it twice for one pose would double the twist.
void stance(Poser& p) {
  p.turn("Bip01 Spine", 0, kStanceTwist, 0);
  p.turn("Bip01 Spine1", 0, kStanceTwist, 0);
}

// The drawing hand where the arrow leaves it, relative to the archer's object, standing at
// rest in the stance: the place the arrow's flight is aimed from.
constexpr Vector3 kAnchor{0.2f, 1.45f, 0.25f};
// drawingHand uses the same turn for its ready and nock keys, so the hand doesn't rotate while it
// pulls the string back. Change them together.
const Quaternion kAnchorTurn = euler(0, 83, -2.5f);

// A hand pose given relative to the archer's object in the standing stance, as a target in
// the axes of "Bip01 Spine1".
HandTarget standingTarget(Vector3 position, Quaternion rotation) {
  // Poses a separate archer in the stance, reads where Spine1 ends up, and undoes that placement.
  // reach applies the current Spine1 placement again, so in the plain stance the hand lands on the
  // given position, while in the saddle or with a lean it moves along with the chest.
  Poser p(archer());
  stance(p);
  const Skeleton::Placement spine = p.at("Bip01 Spine1");
  const Quaternion back = spine.rotation.inverse();
  return {back * (position - spine.position), (back * rotation).normalized()};
}

// Two-bone reach: turns the arm so that the wrist lands on the target, the elbow bending
// toward `pole` (in the axes of "Bip01 Spine1"), and the hand takes the target's turn.
void reach(Poser& p, const char* which, const HandTarget& target, Vector3 pole) {
  const Skeleton& s = p.skeleton();
  const Skeleton::Placement spine = p.at("Bip01 Spine1");
  // Brings the target from the chest's axes back into the axes of the object, where the arm is
  // solved.
  const Vector3 goal = spine.position + spine.rotation * target.position;
  const Quaternion goalTurn = spine.rotation * target.rotation;
  const Vector3 bend = (spine.rotation * pole).normalized();
  const std::string upperName = side(which, "UpperArm");
  const std::string foreName = side(which, "Forearm");
  const std::string handName = side(which, "Hand");
  const Skeleton::Placement clavicle = p.at(side(which, "Clavicle"));
  const Vector3 shoulder = p.at(upperName).position;
  // A bone's offset is measured from its parent, so the forearm's offset gives the length of the
  // upper arm, and the hand's offset gives the length of the forearm.
  const float a = s.bones()[static_cast<std::size_t>(s.index(foreName))].offset.magnitude();
  const float b = s.bones()[static_cast<std::size_t>(s.index(handName))].offset.magnitude();
  const Vector3 toGoal = goal - shoulder;
  // A triangle with sides a, b and d exists only if d lies between |a - b| and a + b. The margin
  // keeps the arm just short of fully folded or fully straight. With lengths 0.30 and 0.25, a
  // target 0.70 away gives d = 0.549: the wrist stops short, on the line to the target.
  const float d = std::clamp(toGoal.magnitude(), std::abs(a - b) + 1e-3f, a + b - 1e-3f);
  const Vector3 dir = toGoal.normalized();
  // Keeps the part of the pole at right angles to the shoulder-target line, which is the side the
  // elbow goes to. A pole almost parallel to that line leaves nothing to normalise, so the forward
  // axis stands in.
  Vector3 across = bend - dir * Vector3::dot(bend, dir);
  across = across.magnitude() < 1e-4f ? Vector3::forward() : across.normalized();
  // The law of cosines gives the angle at the shoulder between the upper arm and the line to the
  // target. With a = b = d = 0.3 the cosine is 0.5, so the upper arm leaves that line by 60
  // degrees. The clamp stops rounding from making the square root below negative.
  const float cosA = std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0f, 1.0f);
  const Vector3 elbow = shoulder + (dir * cosA + across * std::sqrt(1 - cosA * cosA)) * a;
  // Uses the clamped distance and not the goal itself, so the forearm keeps its length when the
  // target is out of reach.
  const Vector3 wrist = shoulder + dir * d;
  const Vector3 upper = (elbow - shoulder).normalized();
  const Vector3 fore = (wrist - elbow).normalized();
  // The direction in which the forearm leaves the line of the upper arm. The elbow sits toward
  // across, so the forearm heads back the other way; for an almost straight arm, -across therefore
  // continues the same choice without a flip.
  Vector3 hint = fore - upper * Vector3::dot(fore, upper);
  hint = hint.magnitude() < 1e-4f ? -across : hint.normalized();
  // Points the bone's local down axis along the upper arm, and its local forward axis to the side
  // where the forearm bends.
  const Quaternion upperTurn = Quaternion::lookRotation(hint, -upper);
  // Swings the upper arm's orientation by the elbow angle alone, so the forearm gains no twist of
  // its own.
  const Quaternion foreTurn = (Quaternion::fromToRotation(upper, fore) * upperTurn).normalized();
  // The turns so far are in the object's axes, but a pose stores each rotation relative to the
  // parent. Hence each is multiplied by the inverse of the bone above it, in the order clavicle,
  // upper arm, forearm, hand.
  p.set(upperName, clavicle.rotation.inverse() * upperTurn);
  p.set(foreName, upperTurn.inverse() * foreTurn);
  p.set(handName, foreTurn.inverse() * goalTurn);
}

// Elbow directions in the axes of Spine1: the right elbow goes out, down and back, the left one
// out and down. reach normalises them, so their length has no effect.
const Vector3 kRightElbow{1.0f, -0.4f, -0.5f};
const Vector3 kLeftElbow{-1.0f, -0.8f, 0.0f};

// The bow hand: out at full reach in the stance, low and forward when carried.
const HandTarget& bowHeldOut() {
  static const HandTarget t = standingTarget({0.05f, 1.5f, 0.64f}, euler(0, 0, -8));
  return t;
}
const HandTarget& bowCarried() {
  static const HandTarget t = standingTarget({-0.16f, 1.0f, 0.3f}, euler(20, -10, -15));
  return t;
}
// Shared by the aiming clips and the full-draw keys of drawingHand, so the hand is in the same
// place in both.
const HandTarget& anchor() {
  static const HandTarget t = standingTarget(kAnchor, kAnchorTurn);
  return t;
}

struct Gait {
  float swing;  // thigh swing, degrees each way
  float knee;   // most knee bend in the swing
  float arm;    // arm swing
  float elbow;  // elbow bend
  float bob;    // the body's drop at the widest step, metres
  float lean;   // forward lean of the spine
  float twist;  // the hips' turn with the step
};

// The stride settings for walking, running and aiming on the move. kAimWalk has no arm swing
// because the Aim hold sets both arms with reach.
const Gait kWalk{24, 45, 18, 15, 0.03f, 3, 5};
const Gait kRun{38, 85, 35, 75, 0.06f, 12, 8};
const Gait kAimWalk{16, 35, 0, 0, 0.02f, 2, 0};

// Legs in step at `phase` (radians over a stride); `sideways` turns the stride into side
// steps (+1 right, -1 left).
void legs(Poser& p, float phase, const Gait& g, float sideways = 0) {
  for (const char* which : {"L", "R"}) {
    // The right leg runs half a stride behind the left.
    const float psi = phase + (which[0] == 'R' ? kPi : 0.0f);
    // Positive while the thigh travels forward, so the knee bends as the leg is carried through
    // and stays nearly straight while it pushes back.
    const float lift = std::max(0.0f, std::cos(psi));
    float thigh = -g.swing * std::sin(psi);
    float roll = 0;
    if (sideways != 0) {
      // In a side step both thighs roll together, by up to 24 * 0.6 = 14.4 degrees with kWalk,
      // while the knees still bend in turn.
      roll = sideways * g.swing * 0.6f * std::sin(phase);
      thigh = -4.0f;
    }
    // The constant 4 degrees keep the knee from ever locking straight.
    const float calf = g.knee * (sideways != 0 ? std::max(0.0f, std::sin(psi)) : lift) + 4.0f;
    // Part of the knee bend also raises the thigh, which leaves the shin tilted by thigh + 0.65 *
    // calf. The foot turns back 80 percent of that to keep the sole near level: at psi = 0 with
    // kWalk, calf is 49, the shin tilts 31.9 degrees, the foot takes back 25.5, and 6.4 remain.
    p.turn(side(which, "Thigh"), thigh - calf * 0.35f, 0, roll);
    p.turn(side(which, "Calf"), calf, 0, 0);
    p.turn(side(which, "Foot"), -(thigh + calf * 0.65f) * 0.8f, 0, -roll);
  }
  // Runs from 0 to 1 twice per stride. Walking forward it is 0 with the legs together and 1 at the
  // widest step, where the hips must sink for both feet to reach the ground.
  const float step =
      sideways != 0 ? std::sin(2 * phase) * 0.5f + 0.5f : std::pow(std::sin(phase), 2.0f);
  p.move({0, -g.bob * step, 0});
  // The spine takes back the yaw given to the pelvis here, so the hips turn with the step while
  // the chest keeps facing ahead.
  p.turn("Bip01 Pelvis", 0, g.twist * std::sin(phase), 0);
  p.turn("Bip01 Spine", g.lean, -g.twist * std::sin(phase), 0);
}

// Uses the phase of the leg on the same side with the opposite sign, so each arm swings against
// its own leg. The elbow bends up to 10 degrees more while the arm is in front.
void swingArm(Poser& p, const char* which, float phase, const Gait& g) {
  const float psi = phase + (which[0] == 'R' ? kPi : 0.0f);
  const float out = which[0] == 'R' ? 8.0f : -8.0f;
  p.turn(side(which, "UpperArm"), g.arm * std::sin(psi), 0, out);
  p.turn(side(which, "Forearm"), -g.elbow - 10.0f * std::max(0.0f, -std::sin(psi)), 0, 0);
}

// The number of breaths has to be whole, or the sine won't return to its start when the clip
// loops.
void breathe(Poser& p, float u, int breaths) {
  const float b = std::sin(kTau * u * static_cast<float>(breaths));
  p.turn("Bip01 Spine1", -1.5f * b, 0, 0);
  p.turn("Bip01 Neck", 1.0f * b, 0, 0);
  p.move({0, 0.004f * b, 0});
}

// Chooses how arms poses the upper body. Bow carries it low in the left hand with the right arm
// swinging; Aim occupies both arms.
enum class Hold { Unarmed, Sword, Bow, Aim };

// The arms for what the archer holds: swinging, the sword hand forward, the bow carried low
// or held out at full draw.
void arms(Poser& p, Hold hold, float phase, const Gait& g) {
  switch (hold) {
    case Hold::Unarmed:
      swingArm(p, "L", phase, g);
      swingArm(p, "R", phase, g);
      break;
    case Hold::Sword:
      swingArm(p, "L", phase, g);
      // Swings with just 0.3 of the gait's arm angle around a raised position. With kRun that is
      // -25 plus or minus 10.5 degrees, so the sword arm stays in front of the body.
      p.turn(side("R", "UpperArm"), -25 + 0.3f * g.arm * std::sin(phase), 0, 12);
      p.turn(side("R", "Forearm"), -60, 0, 0);
      break;
    case Hold::Bow:
      reach(p, "L", bowCarried(), kLeftElbow);
      swingArm(p, "R", phase, g);
      break;
    case Hold::Aim:
      // The Aim case turns the body itself, so callers must not apply the stance as well.
      stance(p);
      reach(p, "L", bowHeldOut(), kLeftElbow);
      reach(p, "R", anchor(), kRightElbow);
      break;
  }
}

// Standing still with the feet apart.
void planted(Poser& p) {
  // The feet roll back by as much as the thighs roll out, which keeps the soles flat.
  p.turn(side("L", "Thigh"), 0, 0, -5);
  p.turn(side("R", "Thigh"), 0, 0, 5);
  p.turn(side("L", "Foot"), 0, 0, 5);
  p.turn(side("R", "Foot"), 0, 0, -5);
}

// A looping clip of one stride. The phase covers exactly one full turn, so the last pose meets the
// first; a direction of -1 runs the same stride in reverse for walking backward. The lambda copies
// the gait, since it runs after this call has returned.
Spec onFoot(std::string name, float length, Hold hold, const Gait& g, float direction,
            float sideways = 0) {
  return {std::move(name), length, true, &archer(), {""}, [=](Poser& p, float u) {
            const float phase = direction * kTau * u;
            legs(p, phase, g, sideways);
            arms(p, hold, phase, g);
          }};
}

// The feet stay put for the whole clip: the Gait here supplies arm values alone, a swing of 3
// degrees and an elbow bend of 10.
Spec idle(std::string name, float length, Hold hold) {
  return {std::move(name), length, true, &archer(), {""}, [=](Poser& p, float u) {
            planted(p);
            breathe(p, u, 1);
            const Gait still{0, 0, 3, 10, 0, 0, 0};
            arms(p, hold, kTau * u, still);
          }};
}

// The draw: from the string to the quiver behind the shoulder, the arrow to the string, the
// draw to the anchor held through the release at 0.75, and the hand back.
HandTarget drawingHand(float u, float release) {
  static const HandTarget ready = standingTarget({0.12f, 1.38f, 0.42f}, euler(0, 83, -2.5f));
  static const HandTarget quiver = standingTarget({0.2f, 1.62f, -0.12f}, euler(-70, 60, 0));
  static const HandTarget nock = standingTarget({0.1f, 1.47f, 0.5f}, euler(0, 83, -2.5f));
  static const HandTarget after = standingTarget({0.3f, 1.47f, 0.08f}, euler(0, 70, -20));
  // Must stay below 0.86, the time of the next key, because eased needs rising keys. In a 2 s clip
  // the samples are 1/24 apart, so the first one after 0.75 is at 0.792; holding to 0.80 keeps the
  // hand still there too.
  const float hold = release + 0.05f;  // past the first key after the release
  // Starts and ends at ready, so a looping shot closes. The pause from 0.12 to 0.2 is the hand at
  // the quiver.
  const std::vector<std::pair<float, HandTarget>> keys = {
      {0.0f, ready},    {0.12f, quiver},  {0.2f, quiver}, {0.4f, nock},
      {0.6f, anchor()}, {hold, anchor()}, {0.86f, after}, {1.0f, ready}};
  const auto mix = [](const HandTarget& a, const HandTarget& b, float f) {
    return HandTarget{a.position + (b.position - a.position) * f,
                      Quaternion::slerp(a.rotation, b.rotation, f)};
  };
  return eased(keys, u, mix);
}

// Poses the upper body alone; the caller supplies the legs, planted on foot or seated in the
// saddle.
void shooting(Poser& p, float u) {
  stance(p);
  reach(p, "L", bowHeldOut(), kLeftElbow);
  reach(p, "R", drawingHand(u, 0.75f), kRightElbow);
}

// Sitting in the saddle: the pelvis on the horse's back, thighs astride, calves down.
Vector3 seat() {
  // Derived from the horse's rest skeleton, so the rider's height follows the horse's proportions;
  // the offset lifts the seat from the spine bone to the saddle.
  const Skeleton horse = ModelSynth::beastSkeleton(ModelSynth::Beast::Horse);
  return horse.restPosition(horse.index("Bip01 Spine")) + Vector3{0, 0.44f, 0.05f};
}

void seated(Poser& p, float bounce) {
  // Overwrites the root position, which is why the bounce comes in as an argument and not as a
  // move made beforehand.
  p.place(seat() + Vector3{0, bounce, 0});
  for (const char* which : {"L", "R"}) {
    const float out = which[0] == 'R' ? 38.0f : -38.0f;
    // The thigh goes forward by 65 degrees and the calf back by 70, so the shin hangs almost
    // upright. The legs spread 38 degrees to each side.
    p.turn(side(which, "Thigh"), -65, 0, out);
    p.turn(side(which, "Calf"), 70, 0, 0);
    p.turn(side(which, "Foot"), -10, 0, -out * 0.5f);
  }
}

// One loop holds two bounces, as the height and the lean follow twice the phase. With a lean of 12
// the spine moves between 4 and 20 degrees.
Spec riding(std::string name, float length, Hold hold, float bounce, float lean) {
  return {std::move(name), length, true, &archer(), {""}, [=](Poser& p, float u) {
            const float phase = kTau * u;
            seated(p, bounce * std::cos(2 * phase));
            p.turn("Bip01 Spine", lean + (2 + lean * 0.5f) * std::sin(2 * phase), 0, 0);
            // The rider looks around only when the bounce is below 0.01, which among these clips
            // is riderIdle.
            p.turn("Bip01 Neck", 0, 12 * std::sin(phase) * (bounce < 0.01f ? 1.0f : 0.0f), 0);
            const Gait reins{0, 0, 4, 55, 0, 0, 0};
            if (hold == Hold::Unarmed) {
              p.turn(side("L", "UpperArm"), -30 + 8 * std::sin(2 * phase), 0, -5);
              p.turn(side("R", "UpperArm"), -30 + 8 * std::sin(2 * phase), 0, 5);
              p.turn(side("L", "Forearm"), -55, 0, 0);
              p.turn(side("R", "Forearm"), -55, 0, 0);
            } else {
              arms(p, hold, phase, reins);
            }
          }};
}

Spec turning(std::string name, float direction) {
  return {std::move(name), 1.0f, true, &archer(), {""}, [=](Poser& p, float u) {
            seated(p, 0.02f * std::cos(2 * kTau * u));
            // Leans into the turn: the roll has the opposite sign to direction because a positive
            // roll tips an upright bone to the left. It varies between 2 and 14 degrees.
            p.turn("Bip01 Spine", 4 + 5 * std::sin(2 * kTau * u), 0,
                   -direction * (8.0f + 6.0f * std::sin(kTau * u)));
            p.turn("Bip01 Spine1", 0, direction * 12.0f, 0);
            p.turn("Bip01 Neck", 0, direction * 15.0f, 0);
            reach(p, "L", bowCarried(), kLeftElbow);
            p.turn(side("R", "UpperArm"), -30, 0, 5);
            p.turn(side("R", "Forearm"), -55, 0, 0);
          }};
}

// The recipes for the archer on foot and in the saddle. writeAll uses the names as file names, so
// two clips with one name would overwrite each other. Looping clips use whole sine cycles or
// matching end keys; those played once needn't return to their start.
std::vector<Spec> archerClips() {
  std::vector<Spec> clips;
  clips.push_back(idle("archerIdleUnarmed", 2.5f, Hold::Unarmed));
  clips.push_back(idle("archerIdleSword", 2.5f, Hold::Sword));
  clips.push_back(idle("archerIdleBow", 2.5f, Hold::Bow));
  clips.push_back(idle("idle", 3.0f, Hold::Bow));
  clips.push_back(onFoot("archerWalk", 1.1f, Hold::Bow, kWalk, 1));
  clips.push_back(onFoot("archerRunForward", 0.8f, Hold::Unarmed, kRun, 1));
  clips.push_back(onFoot("archerRunSwordForward", 0.8f, Hold::Sword, kRun, 1));
  clips.push_back(onFoot("archerRunBowForward", 0.8f, Hold::Bow, kRun, 1));
  clips.push_back(onFoot("archerRunBack", 0.9f, Hold::Unarmed, kWalk, -1));
  clips.push_back(onFoot("archerRunSwordBack", 0.9f, Hold::Sword, kWalk, -1));
  clips.push_back(onFoot("archerRunBowBack", 0.9f, Hold::Bow, kWalk, -1));
  clips.push_back(onFoot("archerStrafeRight", 0.9f, Hold::Unarmed, kWalk, 1, 1));
  clips.push_back(onFoot("archerStrafeLeft", 0.9f, Hold::Unarmed, kWalk, 1, -1));
  clips.push_back(onFoot("archerStrafeSwordRight", 0.9f, Hold::Sword, kWalk, 1, 1));
  clips.push_back(onFoot("archerStrafeSwordLeft", 0.9f, Hold::Sword, kWalk, 1, -1));
  clips.push_back(onFoot("archerStrafeBowRight", 0.9f, Hold::Bow, kWalk, 1, 1));
  clips.push_back(onFoot("archerStrafeBowLeft", 0.9f, Hold::Bow, kWalk, 1, -1));
  clips.push_back(onFoot("archerAimForward", 0.9f, Hold::Aim, kAimWalk, 1));
  clips.push_back(onFoot("archerAimBack", 0.9f, Hold::Aim, kAimWalk, -1));
  clips.push_back(onFoot("archerAimRight", 0.9f, Hold::Aim, kAimWalk, 1, 1));
  clips.push_back(onFoot("archerAimLeft", 0.9f, Hold::Aim, kAimWalk, 1, -1));

  clips.push_back({"archerShoot", 2.0f, true, &archer(), {""}, [](Poser& p, float u) {
                     planted(p);
                     shooting(p, u);
                   }});
  clips.push_back({"archerShootFront", 1.2f, false, &archer(), {""}, [](Poser& p, float u) {
                     planted(p);
                     stance(p);
                     reach(p, "L", bowHeldOut(), kLeftElbow);
                     // Skips the trip to the quiver. Until u passes 0.35 the hand waits at the
                     // pose for that moment, 84 percent of the eased way from quiver to string,
                     // and then follows the usual draw and release.
                     reach(p, "R", drawingHand(std::max(u, 0.35f), 0.75f), kRightElbow);
                   }});
  clips.push_back(
      {"archerJump", 1.0f, false, &archer(), {""}, [](Poser& p, float u) {
         // Two crouches, for take-off and landing, with the legs kept partly tucked between them.
         const float crouch = easedFloat(
             {{0, 0}, {0.15f, 1}, {0.3f, 0}, {0.45f, 0.8f}, {0.75f, 0.8f}, {0.85f, 1}, {1, 0}}, u);
         const float air = easedFloat({{0.25f, 0}, {0.4f, 1}, {0.75f, 1}, {0.85f, 0}}, u);
         for (const char* which : {"L", "R"}) {
           p.turn(side(which, "Thigh"), -45 * crouch - 10 * air, 0, 0);
           p.turn(side(which, "Calf"), 80 * crouch, 0, 0);
           p.turn(side(which, "Foot"), -35 * crouch + 20 * air, 0, 0);
           p.turn(side(which, "UpperArm"), -60 * air + 20 * crouch, 0,
                  which[0] == 'R' ? 20.0f : -20.0f);
           p.turn(side(which, "Forearm"), -30, 0, 0);
         }
         p.turn("Bip01 Spine", 15 * crouch, 0, 0);
         // The crouch lowers the body only as far as it isn't in the air, so tucked legs don't
         // pull it down: the height is -0.2 at u = 0.15, +0.08 at u = 0.5 and -0.2 again at 0.85.
         p.move({0, -0.2f * crouch * (1 - air) + 0.08f * air, 0});
       }});
  // Builds a punch for either fist. The spine yaws to bring the striking shoulder forward while
  // the elbow opens from -100 to -10 degrees; the other arm stays up as a guard.
  const auto punch = [](const char* which, float length) {
    return [which, length](Poser& p, float u) {
      (void)length;
      planted(p);
      const float hit = easedFloat({{0, 0}, {0.3f, 1}, {0.55f, 1}, {1, 0}}, u);
      const char* other = which[0] == 'R' ? "L" : "R";
      const float out = which[0] == 'R' ? 1.0f : -1.0f;
      p.turn("Bip01 Spine", 5 * hit, -out * 25 * hit, 0);
      p.turn(side(which, "UpperArm"), -20 - 65 * hit, 0, out * (10 - 5 * hit));
      p.turn(side(which, "Forearm"), -100 + 90 * hit, 0, 0);
      p.turn(side(other, "UpperArm"), -40, 0, -out * 10);
      p.turn(side(other, "Forearm"), -110, 0, 0);
    };
  };
  clips.push_back({"archerPunch1", 0.7f, false, &archer(), {""}, punch("R", 0.7f)});
  clips.push_back({"archerPunch2", 0.8f, false, &archer(), {""}, punch("L", 0.8f)});
  // The sign of across mirrors the sweep of the body. Raise and cut overlap: the upper arm is at
  // -150 degrees at u = 0.3 and, with the cut complete at 0.6 and the raise fading, at about -30.
  const auto slash = [](float across) {
    return [across](Poser& p, float u) {
      planted(p);
      const float raise = easedFloat({{0, 0}, {0.3f, 1}, {0.45f, 1}, {1, 0}}, u);
      const float cut = easedFloat({{0.35f, 0}, {0.6f, 1}, {1, 0}}, u);
      p.turn("Bip01 Spine", 10 * cut, across * (20 * raise - 35 * cut), 0);
      p.turn(side("R", "UpperArm"), -40 - 110 * raise + 100 * cut, across * 20 * cut, 15);
      p.turn(side("R", "Forearm"), -40 + 20 * cut, 0, 0);
      p.turn(side("L", "UpperArm"), -20, 0, -15);
      p.turn(side("L", "Forearm"), -60, 0, 0);
    };
  };
  clips.push_back({"archerSwordSlash1", 1.0f, false, &archer(), {""}, slash(1)});
  clips.push_back({"archerSwordSlash2", 1.1f, false, &archer(), {""}, slash(-1)});
  clips.push_back({"archerDeath", 2.0f, false, &archer(), {""}, [](Poser& p, float u) {
                     const float stagger = easedFloat({{0, 0}, {0.2f, 1}, {0.35f, 1}}, u);
                     const float fall = easedFloat({{0.25f, 0}, {0.7f, 1}}, u);
                     const float settle = easedFloat({{0.65f, 0}, {0.8f, 1}}, u);
                     // A negative pitch tips the upright body backward. The place below lowers the
                     // root from 1.0 to 0.17 as it falls, so the body comes to rest near the
                     // ground; both values hold to the end of the clip.
                     p.turn("Bip01", -85 * fall, 0, 5 * fall);
                     p.place({0, 1.0f - 0.83f * fall, -0.35f * fall});
                     p.turn("Bip01 Spine", -15 * stagger * (1 - fall), 0, 0);
                     p.turn("Bip01 Neck", 20 * stagger - 10 * settle, 0, 0);
                     for (const char* which : {"L", "R"}) {
                       const float out = which[0] == 'R' ? 1.0f : -1.0f;
                       p.turn(side(which, "UpperArm"), -30 * stagger, 0, out * (20 + 55 * fall));
                       p.turn(side(which, "Forearm"), -20 - 20 * settle, 0, 0);
                       p.turn(side(which, "Thigh"), -25 * fall * (which[0] == 'R' ? 1.0f : 0.4f), 0,
                              out * 8 * fall);
                       p.turn(side(which, "Calf"), 30 * fall * (which[0] == 'R' ? 1.0f : 0.3f), 0,
                              0);
                     }
                   }});

  clips.push_back(riding("riderIdle", 2.0f, Hold::Unarmed, 0.005f, 2));
  clips.push_back(riding("riderRun", 0.7f, Hold::Unarmed, 0.03f, 12));
  clips.push_back(riding("riderRunSword", 0.7f, Hold::Sword, 0.03f, 12));
  clips.push_back(riding("riderRunBow", 0.7f, Hold::Bow, 0.03f, 12));
  clips.push_back(turning("riderTurnLeft", -1));
  clips.push_back(turning("riderTurnRight", 1));
  clips.push_back({"riderShoot", 2.0f, true, &archer(), {""}, [](Poser& p, float u) {
                     seated(p, 0);
                     shooting(p, u);
                   }});
  // Has the same length as horseJump, and its rise comes down over the same keys, 0.6 to 0.75.
  // Change the timing of one with the other in mind.
  clips.push_back(
      {"riderJump", 2.0f, false, &archer(), {""}, [](Poser& p, float u) {
         const float rise = easedFloat({{0.2f, 0}, {0.35f, 1}, {0.6f, 1}, {0.75f, 0}}, u);
         seated(p, 0.12f * rise);
         p.turn("Bip01 Spine", 25 * rise, 0, 0);
         for (const char* which : {"L", "R"}) {
           p.turn(side(which, "UpperArm"), -50 - 10 * rise, 0, 0);
           p.turn(side(which, "Forearm"), -50, 0, 0);
         }
       }});
  clips.push_back({"riderRear", 2.0f, false, &archer(), {""}, [](Poser& p, float u) {
                     // The same keys and length as horseRear, so the two stay in step when started
                     // together. The spine bends forward 35 degrees against the horse's 42 degree
                     // tilt back.
                     const float up = easedFloat({{0, 0}, {0.3f, 1}, {0.7f, 1}, {1, 0}}, u);
                     seated(p, 0);
                     p.turn("Bip01 Spine", 35 * up, 0, 0);
                     p.turn("Bip01 Neck", -20 * up, 0, 0);
                     for (const char* which : {"L", "R"}) {
                       p.turn(side(which, "UpperArm"), -70 * up - 20, 0,
                              which[0] == 'R' ? 10.0f : -10.0f);
                       p.turn(side(which, "Forearm"), -40, 0, 0);
                     }
                   }});
  // Mounting: from standing beside the saddle to sitting in it; dismounting the other way.
  const auto mount = [](bool on) {
    return [on](Poser& p, float u) {
      // 1 - smooth(u) equals smooth(1 - u), so getting off is getting on played backward.
      const float f = on ? smooth(u) : 1 - smooth(u);
      // Zero at both ends and 1 halfway, so what depends on it happens in passing and leaves the
      // standing and seated poses alone.
      const float over = std::sin(kPi * f);
      const Vector3 standing{-0.55f, 1.0f, -0.1f};
      p.place(standing + (seat() - standing) * f + Vector3{0, 0.25f * over, 0});
      p.turn("Bip01 Spine", 20 * over, 0, 0);
      // At f = 1 the thighs and calves reach the same angles as in seated, so the riding clips
      // take over without a jump in the legs.
      p.turn(side("L", "Thigh"), -65 * f, 0, -38 * f);
      p.turn(side("L", "Calf"), 70 * f, 0, 0);
      // The right leg swings over the horse: halfway it is raised to -72.5 degrees and spread by
      // 69, then it comes down to the seated angles.
      p.turn(side("R", "Thigh"), -65 * f - 40 * over, 0, 38 * f + 50 * over);
      p.turn(side("R", "Calf"), 70 * f + 30 * over, 0, 0);
      for (const char* which : {"L", "R"}) {
        p.turn(side(which, "UpperArm"), -60 * over - 30 * f, 0, 0);
        p.turn(side(which, "Forearm"), -50, 0, 0);
      }
    };
  };
  clips.push_back({"riderGetOn", 0.9f, false, &archer(), {""}, mount(true)});
  clips.push_back({"riderGetOff", 0.9f, false, &archer(), {""}, mount(false)});
  // Played on the player's object, where the archer's own clips would cover any bone curve.
  clips.push_back({"enemyHitReaction", 0.6f, false, nullptr, {}, {}});
  return clips;
}

// ===================================================================== the beasts

using Beast = ModelSynth::Beast;

// Built once and returned by reference, so that Specs may keep the address. A value other than
// Horse or Deer yields the wolf.
const Skeleton& beastSkeleton(Beast b) {
  static const Skeleton horse = ModelSynth::beastSkeleton(Beast::Horse);
  static const Skeleton deer = ModelSynth::beastSkeleton(Beast::Deer);
  static const Skeleton wolf = ModelSynth::beastSkeleton(Beast::Wolf);
  return b == Beast::Horse ? horse : b == Beast::Deer ? deer : wolf;
}

// The phase of each leg in a stride (radians): left front, right front, left hind, right hind.
struct Stride {
  float lf, rf, lh, rh;
  float swing;  // degrees each way
  float knee;
  float bob;   // metres
  float rock;  // the body's pitch, degrees
  float nod;   // the neck's
};

// The phases make the gait. In the walk the legs are a quarter stride apart, giving four even
// beats; in the gallop the hind legs are 45 degrees apart and the front pair sits at 162 and 207;
// in the bound each pair moves almost together, half a stride from the other.
const Stride kBeastWalk{kPi * 0.5f, kPi * 1.5f, 0, kPi, 20, 45, 0.02f, 1.5f, 4};
const Stride kGallop{kPi * 0.9f, kPi * 1.15f, 0, kPi * 0.25f, 34, 75, 0.06f, 6, 8};
const Stride kBound{kPi, kPi * 1.1f, 0, kPi * 0.1f, 38, 80, 0.08f, 9, 6};

// The counterpart of legs for four-legged bodies, with the same sign for the swing and the same
// knee bend on the way forward. The front legs hang on the bones named as arms.
void stride(Poser& p, float phase, const Stride& s) {
  const struct {
    const char* which;
    bool hind;
    float offset;
  } legsOf[] = {{"L", false, s.lf}, {"R", false, s.rf}, {"L", true, s.lh}, {"R", true, s.rh}};
  for (const auto& leg : legsOf) {
    const float psi = phase + leg.offset;
    const float lift = std::max(0.0f, std::cos(psi));
    const float swing = -s.swing * std::sin(psi);
    if (leg.hind) {
      p.turn(side(leg.which, "Thigh"), swing - 0.2f * s.knee * lift, 0, 0);
      p.turn(side(leg.which, "Calf"), 0.9f * s.knee * lift, 0, 0);
      // The foot folds back as the leg lifts and also takes back 0.6 of the swing, so it stays
      // flatter than the leg above it.
      p.turn(side(leg.which, "Foot"), -0.5f * s.knee * lift - 0.6f * swing, 0, 0);
    } else {
      p.turn(side(leg.which, "UpperArm"), swing - 0.3f * s.knee * lift, 0, 0);
      p.turn(side(leg.which, "Forearm"), s.knee * lift, 0, 0);
      p.turn(side(leg.which, "Hand"), 0.4f * s.knee * lift - 0.5f * swing, 0, 0);
    }
  }
  p.move({0, s.bob * std::cos(2 * phase), 0});
  p.turn("Bip01", s.rock * std::sin(phase), 0, 0);
  p.turn("Bip01 Neck", s.nod * std::sin(2 * phase), 0, 0);
  p.turn("Bip01 Tail", 0, 12 * std::sin(phase), 0);
}

// Each sine makes whole cycles over the clip, so it loops. The head yaws back half of what the
// neck turns: a look of 8 leaves the head facing 4 degrees aside.
void beastBreathe(Poser& p, float u, float look) {
  const float b = std::sin(kTau * u);
  p.turn("Bip01 Spine", 0.8f * b, 0, 0);
  p.turn("Bip01 Neck", -2 * b, look * std::sin(kTau * u), 0);
  p.turn("Bip01 Head", 3 * std::sin(2 * kTau * u), -look * 0.5f * std::sin(kTau * u), 0);
  p.turn("Bip01 Tail", 0, 15 * std::sin(2 * kTau * u), 0);
}

// Adds a steady sideways curve to a stride, for turning: 8 degrees at each spine bone and 18 at
// the neck, to the right for a bend of 1 and to the left for -1.
Spec gait(std::string name, Beast b, float length, const Stride& s,
          std::vector<std::string> prefixes, float bend = 0) {
  return {std::move(name),
          length,
          true,
          &beastSkeleton(b),
          std::move(prefixes),
          [=](Poser& p, float u) {
            stride(p, kTau * u, s);
            p.turn("Bip01 Spine", 0, bend * 8, 0);
            p.turn("Bip01 Spine1", 0, bend * 8, 0);
            p.turn("Bip01 Neck", 0, bend * 18, 0);
          }};
}

// Lowered head: the neck bowed to the ground with a nibbling nod.
void grazing(Poser& p, float u, float depth) {
  // These turns add to the rest pose. The front legs stand 6 degrees apart each way, and the head
  // nods three whole times per clip, which keeps the loop closed.
  p.turn("Bip01 Neck", depth, 0, 0);
  p.turn("Bip01 Head", 35 + 6 * std::sin(3 * kTau * u), 0, 0);
  p.turn("Bip01 Spine1", 14, 0, 0);
  p.turn(side("L", "UpperArm"), -6, 0, -3);
  p.turn(side("R", "UpperArm"), 6, 0, 3);
  p.turn("Bip01 Tail", 0, 10 * std::sin(2 * kTau * u), 0);
  p.move({0, -0.05f, 0});
}

// Falling on the side: legs fold, then the whole model tips over and settles.
Spec death(std::string name, Beast b, const std::string& model) {
  // The rest height of bone 0 scales the tipping motion below, so one formula suits animals of
  // different sizes.
  const float hip = beastSkeleton(b).restPosition(0).y;
  Spec s(std::move(name), 1.5f, false, &beastSkeleton(b), {model + "/"}, [](Poser& p, float u) {
    // The legs first fold under the body and then partly open again as limp takes over. Both end
    // above zero and hold, leaving the animal lying.
    const float fold = easedFloat({{0, 0}, {0.3f, 1}, {0.6f, 0.2f}}, u);
    const float limp = easedFloat({{0.4f, 0}, {0.8f, 1}}, u);
    for (const char* which : {"L", "R"}) {
      p.turn(side(which, "UpperArm"), -20 * fold + 25 * limp, 0, 0);
      p.turn(side(which, "Forearm"), 80 * fold + 20 * limp, 0, 0);
      p.turn(side(which, "Thigh"), -30 * fold - 20 * limp, 0, 0);
      p.turn(side(which, "Calf"), 70 * fold + 25 * limp, 0, 0);
    }
    p.move({0, -0.15f * fold, 0});
    p.turn("Bip01 Neck", 30 * fold + 40 * limp, 0, -20 * limp);
    p.turn("Bip01 Head", 20 * limp, 0, 0);
    p.turn("Bip01 Tail", 30 * limp, 0, 0);
  });
  s.wholes.push_back({model, [hip](float u, Vector3& position, Quaternion& rotation) {
                        // Tips a little too far and settles back, from 84 degrees to 79.8.
                        const float tip = easedFloat({{0.25f, 0}, {0.75f, 1}, {0.85f, 0.95f}}, u);
                        rotation = euler(0, 0, 84 * tip);
                        // Rolling by 84 degrees about the model's origin carries a point at hip
                        // height about 0.99 hip heights toward negative x. The shift of 0.75 takes
                        // back most of that, so the body lies near where it stood.
                        position = {0.75f * hip * tip, 0.1f * hip * tip, 0};
                      }});
  return s;
}

std::vector<Spec> beastClips() {
  std::vector<Spec> clips;
  // The horse: its clips play on "horseSaddle", above the skeleton.
  const Beast h = Beast::Horse;
  clips.push_back({"horseIdle", 2.5f, true, &beastSkeleton(h), {""}, [](Poser& p, float u) {
                     beastBreathe(p, u, 8);
                   }});
  clips.push_back({"horseShootStance", 2.0f, true, &beastSkeleton(h), {""}, [](Poser& p, float u) {
                     beastBreathe(p, u, 3);
                     p.turn(side("L", "UpperArm"), -4, 0, -2);
                     p.turn(side("R", "UpperArm"), 4, 0, 2);
                   }});
  clips.push_back(gait("horseWalk", h, 1.2f, kBeastWalk, {""}));
  clips.push_back(gait("horseRun", h, 0.6f, kGallop, {""}));
  clips.push_back(gait("horseTurnLeft", h, 1.0f, kBeastWalk, {""}, -1));
  clips.push_back(gait("horseTurnRight", h, 1.0f, kBeastWalk, {""}, 1));
  clips.push_back({"horseRear", 2.0f, false, &beastSkeleton(h), {""}, [](Poser& p, float u) {
                     const float up = easedFloat({{0, 0}, {0.3f, 1}, {0.7f, 1}, {1, 0}}, u);
                     // Scaled by up, so the pawing fades in and out with the rearing, and the clip
                     // begins and ends at the rest pose. The two front legs beat in opposite
                     // directions.
                     const float paw = up * std::sin(3 * kTau * u);
                     p.turn("Bip01", -42 * up, 0, 0);
                     p.move({0, 0.38f * up, -0.2f * up});
                     for (const char* which : {"L", "R"}) {
                       const float beat = which[0] == 'R' ? paw : -paw;
                       p.turn(side(which, "UpperArm"), -40 * up + 20 * beat, 0, 0);
                       p.turn(side(which, "Forearm"), 90 * up - 20 * beat, 0, 0);
                       p.turn(side(which, "Thigh"), 35 * up, 0, 0);
                       p.turn(side(which, "Calf"), 10 * up, 0, 0);
                       p.turn(side(which, "Foot"), -15 * up, 0, 0);
                     }
                     p.turn("Bip01 Neck", 25 * up, 0, 0);
                     p.turn("Bip01 Tail", 30 * up, 0, 0);
                   }});
  clips.push_back(
      {"horseJump", 2.0f, false, &beastSkeleton(h), {""}, [](Poser& p, float u) {
         const float gather = easedFloat({{0, 0}, {0.2f, 1}, {0.3f, 0}}, u);
         const float air = easedFloat({{0.25f, 0}, {0.4f, 1}, {0.6f, 1}, {0.75f, 0}}, u);
         // Negative pitch lifts the front of the horse for take-off; positive pitch drops it for
         // the landing.
         const float pitch =
             easedFloat({{0.2f, 0}, {0.35f, -18}, {0.55f, 8}, {0.75f, 10}, {0.9f, 0}}, u);
         p.turn("Bip01", pitch, 0, 0);
         p.move({0, -0.1f * gather + 0.5f * air, 0});
         for (const char* which : {"L", "R"}) {
           p.turn(side(which, "UpperArm"), -30 * air, 0, 0);
           p.turn(side(which, "Forearm"), 110 * air, 0, 0);
           p.turn(side(which, "Thigh"), 25 * air + 15 * gather, 0, 0);
           p.turn(side(which, "Calf"), 40 * air + 30 * gather, 0, 0);
         }
         p.turn("Bip01 Neck", -15 * air + 15 * gather, 0, 0);
       }});
  // The horse shifts its weight and looks toward the rider, who stands on its left at negative x,
  // hence -1 for both clips. The half sine rises and falls evenly, so one motion serves getting on
  // and getting off.
  const auto brace = [](float toward) {
    return [toward](Poser& p, float u) {
      const float turn = std::sin(kPi * u);
      p.turn("Bip01 Neck", 8 * turn, toward * 20 * turn, 0);
      p.turn("Bip01 Spine", 0, 0, -toward * 3 * turn);
      p.turn(side("L", "UpperArm"), 6 * turn, 0, -4 * turn);
      p.turn(side("R", "Thigh"), -6 * turn, 0, 4 * turn);
      p.move({0, -0.03f * turn, 0});
    };
  };
  clips.push_back({"horseGetOn", 0.9f, false, &beastSkeleton(h), {""}, brace(-1)});
  clips.push_back({"horseGetOff", 0.9f, false, &beastSkeleton(h), {""}, brace(-1)});

  // Deer and stags share a skeleton. The animal's own object plays walking, grazing, idling,
  // striking and dying through its "Model" child; the model plays running, striking and idling.
  const Beast d = Beast::Deer;
  // Path prefixes, chosen by the object a clip plays on: "Model/" for the animal's own object, an
  // empty prefix for the model itself, and both where either may play it.
  const std::vector<std::string> own{"Model/"};
  const std::vector<std::string> both{"Model/", ""};
  const std::vector<std::string> model{""};
  clips.push_back(gait("deerWalk", d, 1.2f, kBeastWalk, own));
  clips.push_back(gait("deerRun", d, 0.6f, kBound, model));
  clips.push_back({"deerIdle", 2.0f, true, &beastSkeleton(d), both, [](Poser& p, float u) {
                     beastBreathe(p, u, 18);
                     p.turn("Bip01 Neck", -8, 0, 0);
                   }});
  clips.push_back({"deerGraze", 3.0f, true, &beastSkeleton(d), own,
                   [](Poser& p, float u) { grazing(p, u, 115); }});
  clips.push_back({"deerAttack", 1.0f, true, &beastSkeleton(d), both, [](Poser& p, float u) {
                     // The first half of the loop is the thrust and the second half is the recoil.
                     // The negative half must be cut off before pow, because a negative base with
                     // the exponent 1.5 gives NaN.
                     const float butt = std::pow(std::max(0.0f, std::sin(kTau * u)), 1.5f);
                     const float rear = std::max(0.0f, -std::sin(kTau * u));
                     p.turn("Bip01", -12 * rear + 6 * butt, 0, 0);
                     p.move({0, 0.08f * rear, 0.2f * butt});
                     p.turn("Bip01 Neck", 55 * butt - 10 * rear, 0, 0);
                     p.turn("Bip01 Head", 25 * butt, 0, 0);
                     for (const char* which : {"L", "R"}) {
                       p.turn(side(which, "UpperArm"), -25 * rear + 10 * butt, 0, 0);
                       p.turn(side(which, "Forearm"), 60 * rear, 0, 0);
                       p.turn(side(which, "Thigh"), 20 * butt, 0, 0);
                     }
                   }});
  clips.push_back(death("deerDeath", d, "Model"));

  const Beast w = Beast::Wolf;
  clips.push_back(gait("wolfWalk", w, 1.0f, kBeastWalk, own));
  clips.push_back(gait("wolfRun", w, 0.5f, kGallop, model));
  clips.push_back({"wolfIdle", 2.0f, true, &beastSkeleton(w), both,
                   [](Poser& p, float u) { beastBreathe(p, u, 20); }});
  clips.push_back({"wolfSniff", 2.5f, true, &beastSkeleton(w), own, [](Poser& p, float u) {
                     p.turn("Bip01 Neck", 45, 25 * std::sin(kTau * u), 0);
                     p.turn("Bip01 Head", 15 + 5 * std::sin(4 * kTau * u), 0, 0);
                     p.turn("Bip01 Tail", -10, 20 * std::sin(2 * kTau * u), 0);
                   }});
  clips.push_back({"wolfBite", 0.8f, true, &beastSkeleton(w), both, [](Poser& p, float u) {
                     // Squaring sharpens the lunge. Without the max, the square would turn the
                     // negative half of the sine into a second lunge.
                     const float lunge = std::pow(std::max(0.0f, std::sin(kTau * u)), 2.0f);
                     // Two snaps of the jaw side per loop, at u = 0.125 and 0.625, so one falls
                     // within the lunge and one after it.
                     const float snap = std::max(0.0f, std::sin(2 * kTau * u));
                     p.turn("Bip01", -10 * lunge, 0, 0);
                     p.move({0, 0.06f * lunge, 0.25f * lunge});
                     p.turn("Bip01 Neck", -15 * lunge, 0, 0);
                     p.turn("Bip01 Head", 20 * snap - 10 * lunge, 0, 0);
                     for (const char* which : {"L", "R"}) {
                       p.turn(side(which, "UpperArm"), -45 * lunge, 0, 0);
                       p.turn(side(which, "Forearm"), 40 * lunge, 0, 0);
                       p.turn(side(which, "Thigh"), 25 * lunge, 0, 0);
                       p.turn(side(which, "Calf"), -10 * lunge, 0, 0);
                     }
                     p.turn("Bip01 Tail", -20, 0, 0);
                   }});
  clips.push_back(death("wolfDeath", w, "Model"));
  return clips;
}

// Values to a ten-thousandth (of a degree, of a metre, of a second): short files that parse
// quickly, far finer than a pose shows.
float rounded(float v) {
  const float r = std::round(v * 1e4f) / 1e4f;
  return r == 0.0f ? 0.0f : r;  // no "-0.0"
}

// One key as a flat array: time, x, y, z. Rotations use the same layout, with Euler angles in
// place of the coordinates.
nlohmann::json keyOf(float time, Vector3 v) {
  return {rounded(time), rounded(v.x), rounded(v.y), rounded(v.z)};
}

}  // namespace

// Samples every recipe on each call, the archer's first and then the beasts'. The clips own their
// curves and don't depend on the recipes afterwards.
std::vector<ClipSynth::Clip> ClipSynth::all() {
  std::vector<Clip> out;
  for (const std::vector<Spec>& specs : {archerClips(), beastClips()}) {
    for (const Spec& s : specs) {
      out.push_back(sample(s));
    }
  }
  return out;
}

// The bones object is left out for a clip without curves. Its entries are keyed by path, so a
// second curve with the same path would replace the first.
std::string ClipSynth::json(const Clip& clip) {
  nlohmann::json j = {{"length", clip.length}, {"wrapMode", clip.wrapMode}};
  if (!clip.curves.empty()) {
    nlohmann::json bones = nlohmann::json::object();
    for (const Curve& c : clip.curves) {
      nlohmann::json curves = nlohmann::json::object();
      // A curve that holds still is one key: it holds for the whole clip.
      const bool moves = std::any_of(c.position.begin(), c.position.end(), [&](const auto& k) {
        return Vector3::distance(k.second, c.position.front().second) > 1e-5f;
      });
      for (const auto& [t, v] : c.position) {
        curves["position"].push_back(keyOf(t, v));
        if (!moves) {
          break;
        }
      }
      // The same test for rotations, with a tolerance in degrees. A bone that holds still keeps
      // its one key, so the clip still fixes its rotation.
      const bool turns = std::any_of(c.rotation.begin(), c.rotation.end(), [&](const auto& k) {
        return Quaternion::angle(k.second, c.rotation.front().second) > 1e-3f;
      });
      for (const auto& [t, q] : c.rotation) {
        curves["rotation"].push_back(keyOf(t, q.toEuler()));
        if (!turns) {
          break;
        }
      }
      bones[c.path] = curves;
    }
    j["bones"] = bones;
  }
  return j.dump();
}

// Stops at the first failure with a message in error; files written before that stay on disk. On
// success error is left untouched.
bool ClipSynth::writeAll(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  // A folder that already exists is not an error.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder.string() + ": " + ec.message();
    return false;
  }
  for (const Clip& c : all()) {
    const std::filesystem::path file = folder / (c.name + ".clip.json");
    // Replaces an earlier file of the same name; binary mode keeps the bytes the same on every
    // platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << json(c);
    // Also catches a file that couldn't be opened, since writing to a failed stream leaves it
    // failed.
    if (!out) {
      error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}
