/*
 * Builds the game's characters, animals and props from simple shapes and writes each as a .gltf
 * file. A character starts from its skeleton, whose joints are laid out as offsets from their
 * parents; the shapes are then placed at the joints' rest positions, so moving a joint moves the
 * body built on it. Props have no skeleton and are built around their own origin with bone -1. The
 * mesh builder keeps the bone and material of the last use() call for the shapes that follow, so
 * the order of calls decides what each shape belongs to.
 */
#include "apps/assetgen/ModelSynth.h"

#include <fstream>

#include "apps/assetgen/GltfWriter.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector3;
using Material = MeshBuilder::Material;

namespace {

// The four-legged layout of each beast, metres; z is forward.
struct BeastShape {
  // Doubles as the size factor by which beast() scales the girth and many offsets, so raising it
  // also makes the body fatter.
  float hip;           // "Bip01" above the ground
  float back;          // the pelvis behind "Bip01"
  float chest;         // "Bip01 Spine1" ahead of "Bip01"
  Vector3 neck;        // "Bip01 Neck" from "Bip01 Spine1"
  Vector3 head;        // "Bip01 Head" from "Bip01 Neck"
  float shoulderDrop;  // the front legs' top below "Bip01 Spine1"
  float hipDrop;       // the hind legs' top below the pelvis
  float legSpread;     // each leg's distance from the middle
  float hoof;          // the lowest joint above the ground
  Vector3 tail;        // "Bip01 Tail" from the pelvis
};

// The values are matched to BeastShape's fields by position, so a field added or moved there must
// be followed in every case here. Both the skeleton and the mesh read this table, which keeps them
// in agreement.
BeastShape shapeOf(ModelSynth::Beast beast) {
  switch (beast) {
    case ModelSynth::Beast::Horse:
      return {1.3f, 0.58f, 0.42f, {0, 0.14f, 0.5f}, {0, 0.52f, 0.34f}, 0.22f,
              0.1f, 0.2f,  0.13f, {0, 0.1f, -0.45f}};
    case ModelSynth::Beast::Deer:
      return {0.95f, 0.42f, 0.32f, {0, 0.12f, 0.3f},  {0, 0.4f, 0.3f}, 0.16f,
              0.08f, 0.13f, 0.09f, {0, 0.12f, -0.36f}};
    case ModelSynth::Beast::Wolf:
      return {0.68f, 0.36f, 0.3f,  {0, 0.08f, 0.22f}, {0, 0.12f, 0.2f}, 0.1f,
              0.06f, 0.11f, 0.07f, {0, 0.05f, -0.3f}};
  }
  return {};
}

// Reports nothing itself; a failure stays in the stream's state for the caller to check.
void write(const ModelSynth::Model& m, std::ofstream& out) {
  out << GltfWriter::write(m.name, m.skeleton, m.mesh);
}

// --------------------------------------------------------------- the archer

// How the two archers differ: the first slim in a green tunic and a pointed hood, the second
// broader in a red-brown one under a wide hat.
struct ArcherLook {
  // Becomes the model's name and with it the file's name.
  std::string name;
  engine::Color tunic;
  engine::Color headwear;
  // Multiplies the radii of the torso, upper arms and thighs, but no joint positions, so both
  // archers have the same skeleton.
  float build;
  bool hat;
};

// Each shape is bound whole to one bone and does not stretch at a joint. Neighbouring parts are
// therefore made to overlap or to meet at a shared joint, so that a bend opens less of a gap.
ModelSynth::Model archer(const ArcherLook& look) {
  ModelSynth::Model m{look.name, ModelSynth::archerSkeleton(), {}};
  const Skeleton& s = m.skeleton;
  MeshBuilder& b = m.mesh;
  auto at = [&](const char* bone) { return s.restPosition(s.index(bone)); };
  auto bone = [&](const char* name) { return s.index(name); };
  const Material skin{"skin", {0.86f, 0.67f, 0.52f}};
  const Material tunic{"tunic", look.tunic, "cloth"};
  const Material hood{"hood", look.headwear, "cloth"};
  const float w = look.build;  // the body's girth
  const Material leather{"leather", {0.42f, 0.26f, 0.13f}, "hide"};
  const Material trousers{"trousers", {0.36f, 0.3f, 0.22f}, "cloth"};
  const Material boots{"boots", {0.22f, 0.14f, 0.08f}, "hide"};
  const Material hair{"hair", {0.35f, 0.2f, 0.1f}, "fur"};
  const Material dark{"eyes", {0.08f, 0.06f, 0.05f}};

  const Vector3 pelvis = at("Bip01 Pelvis");
  b.use(bone("Bip01 Pelvis"), trousers);
  b.ball(pelvis + Vector3{0, -0.02f, 0}, {0.19f * w, 0.12f, 0.13f * w}, 3, 8);
  b.use(bone("Bip01 Pelvis"), leather);
  // The belt spans y 1.05 to 1.11 and the tunic above starts at 1.08, so the two overlap where the
  // spine bends on the pelvis.
  b.limb(pelvis + Vector3{0, 0.05f, 0}, pelvis + Vector3{0, 0.11f, 0}, 0.175f * w, 0.175f * w, 8,
         0.7f);
  b.use(bone("Bip01 Spine"), tunic);
  b.limb(at("Bip01 Spine") + Vector3{0, -0.02f, 0}, at("Bip01 Spine1"), 0.16f * w, 0.18f * w, 8,
         0.7f);
  b.use(bone("Bip01 Spine1"), tunic);
  // Starts with the radius of 0.18 * w at which the lower torso ended, so the halves meet at
  // "Bip01 Spine1" at one girth.
  b.limb(at("Bip01 Spine1"), at("Bip01 Neck") + Vector3{0, -0.02f, 0}, 0.18f * w, 0.15f * w, 8,
         0.65f);
  // The shoulders are still bound to "Bip01 Spine1" from the use() above, not to the arms: they
  // stay on the torso and cover the joint while an arm swings.
  b.ball(at("Bip01 L UpperArm") + Vector3{0, -0.02f, 0}, {0.08f, 0.07f, 0.08f}, 3, 6);
  b.ball(at("Bip01 R UpperArm") + Vector3{0, -0.02f, 0}, {0.08f, 0.07f, 0.08f}, 3, 6);
  // A leather strap across the chest for the quiver.
  b.use(bone("Bip01 Spine1"), leather);
  b.box(at("Bip01 Spine1") + Vector3{0, 0.1f, 0}, {0.05f, 0.42f, 0.27f},
        Quaternion::fromEuler({0, 0, 40}));
  b.use(bone("Bip01 Neck"), skin);
  b.limb(at("Bip01 Neck") + Vector3{0, -0.03f, 0}, at("Bip01 Head"), 0.055f, 0.05f, 6);
  // The skull's centre, 0.1 above the head joint. Nose, eyes, hair and headwear are all placed
  // from it, so shifting it moves the whole head together.
  const Vector3 head = at("Bip01 Head") + Vector3{0, 0.1f, 0.01f};
  b.use(bone("Bip01 Head"), skin);
  b.ball(head, {0.1f, 0.125f, 0.11f}, 4, 8);
  b.limb(head + Vector3{0, -0.01f, 0.1f}, head + Vector3{0, -0.03f, 0.14f}, 0.02f, 0.01f, 4);
  b.use(bone("Bip01 Head"), dark);
  b.ball(head + Vector3{-0.04f, 0.02f, 0.095f}, {0.014f, 0.014f, 0.01f}, 2, 4);
  b.ball(head + Vector3{0.04f, 0.02f, 0.095f}, {0.014f, 0.014f, 0.01f}, 2, 4);
  b.use(bone("Bip01 Head"), hair);
  // Raised and set back from the skull: its front reaches 0.09 ahead of the centre and the skull's
  // 0.11, which leaves the face clear.
  b.ball(head + Vector3{0, 0.035f, -0.02f}, {0.105f, 0.1f, 0.11f}, 3, 8);
  b.use(bone("Bip01 Head"), hood);
  if (look.hat) {
    // A wide-brimmed hat with a round crown and a feather.
    b.limb(head + Vector3{0, 0.07f, 0}, head + Vector3{0, 0.085f, 0}, 0.22f, 0.22f, 12);
    b.limb(head + Vector3{0, 0.08f, 0}, head + Vector3{0, 0.2f, 0}, 0.11f, 0.09f, 10, 0.8f);
    // The brim and crown above took the headwear material; the feather needs its own, and the arms
    // below set theirs again.
    b.use(bone("Bip01 Head"), {"feather", {0.85f, 0.2f, 0.15f}});
    b.limb(head + Vector3{0.09f, 0.13f, -0.02f}, head + Vector3{0.16f, 0.3f, -0.12f}, 0.018f, 0.0f,
           4);
  } else {
    // A pointed hood falling back from the crown.
    b.limb(head + Vector3{0, 0.06f, -0.01f}, head + Vector3{0, 0.2f, -0.16f}, 0.115f, 0.0f, 7);
  }

  // One pass builds the arm and the leg of a side. Every limb runs from joint to joint, so a
  // changed bone length in archerSkeleton() carries over without a change here.
  for (const char* side : {"L", "R"}) {
    const std::string p = std::string("Bip01 ") + side + " ";
    const int upper = bone((p + "UpperArm").c_str());
    const int fore = bone((p + "Forearm").c_str());
    const int hand = bone((p + "Hand").c_str());
    b.use(upper, tunic);
    b.limb(s.restPosition(upper), s.restPosition(fore), 0.055f * w, 0.045f * w, 6);
    b.use(fore, leather);
    b.limb(s.restPosition(fore), s.restPosition(hand), 0.045f, 0.038f, 6);
    b.use(hand, skin);
    b.ball(s.restPosition(hand) + Vector3{0, -0.05f, 0}, {0.035f, 0.055f, 0.045f}, 3, 6);

    const int thigh = bone((p + "Thigh").c_str());
    const int calf = bone((p + "Calf").c_str());
    const int foot = bone((p + "Foot").c_str());
    b.use(thigh, trousers);
    b.limb(s.restPosition(thigh), s.restPosition(calf), 0.085f * w, 0.065f * w, 7);
    b.use(calf, boots);
    b.limb(s.restPosition(calf), s.restPosition(foot), 0.065f, 0.05f, 7);
    b.use(foot, boots);
    // The foot joint rests at 1 - 0.05 - 0.45 - 0.42 = 0.08. The box's centre is then at 0.045
    // and, being 0.09 high, its sole lies exactly on the ground at y 0; other leg lengths need
    // another offset here.
    b.box(s.restPosition(foot) + Vector3{0, -0.035f, 0.06f}, {0.1f, 0.09f, 0.25f});
  }
  return m;
}

// --------------------------------------------------------------- the beasts

struct Coat {
  Material body;
  // Also colours the wolf's ruff and the deer's tail.
  Material belly;
  Material legs;
  Material hoof;
  Material mark;  // eyes, nose, mane
};

// The kind picks the skeleton and the proportions, while antlers and saddle are separate choices.
// That is how the deer and the stag share one skeleton.
ModelSynth::Model beast(const std::string& name, ModelSynth::Beast kind, const Coat& coat,
                        bool antlers, bool saddle) {
  ModelSynth::Model m{name, ModelSynth::beastSkeleton(kind), {}};
  const Skeleton& s = m.skeleton;
  MeshBuilder& b = m.mesh;
  const BeastShape shape = shapeOf(kind);
  const float size = shape.hip;  // the body's girth scales with its height
  auto at = [&](const char* bone) { return s.restPosition(s.index(bone)); };
  auto bone = [&](const char* n) { return s.index(n); };
  const bool wolf = kind == ModelSynth::Beast::Wolf;

  const Vector3 pelvis = at("Bip01 Pelvis");
  const Vector3 chest = at("Bip01 Spine1");
  const Vector3 middle = at("Bip01 Spine");
  // The unit for the body's thickness: 0.28 * 1.3 = 0.364 for the horse, 0.27 * 0.68 = 0.184 for
  // the wolf.
  const float girth = (wolf ? 0.27f : 0.28f) * size;
  // One barrel from rump to chest on the spine, the rump and the chest rounded over it on the
  // bones that bend them.
  b.use(bone("Bip01 Spine"), coat.body);
  // Runs past both joints by 0.12 of the size. For the horse that is from z -0.736 to 0.576, with
  // the pelvis at -0.58 and the chest at 0.42.
  b.limb(pelvis + Vector3{0, 0.02f, -0.12f * size}, chest + Vector3{0, 0.0f, 0.12f * size},
         girth * 0.92f, girth * 1.0f, 8, 1.1f);
  b.use(bone("Bip01 Pelvis"), coat.body);
  b.ball(pelvis + Vector3{0, 0.03f, -0.02f}, {girth * 0.9f, girth * 1.02f, girth * 1.25f}, 4, 8);
  b.use(bone("Bip01 Spine"), coat.belly);
  // Reaches 0.5 + 0.55 = 1.05 girths below the spine joint, past the barrel's radius of 0.92 to 1
  // girth, so the belly colour shows on the underside.
  b.ball(middle + Vector3{0, -girth * 0.5f, 0}, {girth * 0.75f, girth * 0.55f, girth * 1.6f}, 3, 8);
  b.use(bone("Bip01 Spine1"), coat.body);
  // The wolf gets a wider and deeper chest than the grazers.
  b.ball(chest + Vector3{0, 0.0f, 0.04f * size},
         {girth * (wolf ? 1.05f : 0.95f), girth * (wolf ? 1.2f : 1.1f), girth * 1.3f}, 4, 8);

  const Vector3 neck = at("Bip01 Neck");
  const Vector3 headAt = at("Bip01 Head");
  b.use(bone("Bip01 Neck"), coat.body);
  // Starts below and behind the neck joint, within the chest's ball, so that the neck's root stays
  // covered when the neck bends down.
  b.limb(neck + Vector3{0, -0.08f * size, -0.12f * size}, headAt, girth * 0.7f, girth * 0.45f, 7,
         0.75f);
  if (kind == ModelSynth::Beast::Horse) {
    b.use(bone("Bip01 Neck"), coat.mark);
    // The mane lies along the neck. Its length of 0.62 matches the horse's neck-to-head offset,
    // hypot(0.52, 0.34), and the tilt roughly follows that slope. Both are fixed numbers, so a new
    // head offset in shapeOf() needs new ones here.
    b.box((neck + headAt) * 0.5f + Vector3{0, 0.12f, -0.1f}, {0.05f, 0.12f, 0.62f},
          Quaternion::fromEuler({-55, 0, 0}));
  }
  if (wolf) {
    b.use(bone("Bip01 Neck"), coat.belly);
    b.ball(neck + Vector3{0, -0.02f, 0.1f}, {girth * 0.8f, girth * 0.85f, girth * 0.7f}, 3, 7);
  }

  // The head points forward and, for the grazers, a little down.
  const float headLength = kind == ModelSynth::Beast::Horse ? 0.55f : wolf ? 0.32f : 0.34f;
  const float droop = wolf ? 0.0f : -0.35f;
  // Made unit length so that headLength is the true distance to the snout whatever the droop. For
  // the horse the direction is about (0, -0.33, 0.94), which puts the snout 0.18 below and 0.52
  // ahead of the head joint.
  const Vector3 snoutDir = Vector3{0, droop, 1}.normalized();
  const Vector3 snout = headAt + snoutDir * headLength;
  const float headWidth = kind == ModelSynth::Beast::Horse ? 0.13f : wolf ? 0.11f : 0.085f;
  b.use(bone("Bip01 Head"), coat.body);
  b.limb(headAt + snoutDir * -0.05f, snout, headWidth, headWidth * 0.6f, 6, 0.85f);
  b.use(bone("Bip01 Head"), coat.mark);
  b.ball(snout + snoutDir * 0.01f, {headWidth * 0.5f, headWidth * 0.45f, headWidth * 0.3f}, 2, 6);
  // Each turn draws an eye and then an ear, and expects the mark's material to be set when it
  // begins.
  for (float side : {-1.0f, 1.0f}) {
    b.ball(headAt + Vector3{side * headWidth * 0.85f, 0.04f, headLength * 0.25f},
           {0.018f, 0.018f, 0.018f}, 2, 4);
    const Vector3 earBase = headAt + Vector3{side * headWidth * 0.6f, headWidth * 0.6f, -0.02f};
    const float earLength = wolf ? 0.11f : kind == ModelSynth::Beast::Deer ? 0.16f : 0.12f;
    b.use(bone("Bip01 Head"), coat.body);
    b.limb(earBase, earBase + Vector3{side * (wolf ? 0.02f : 0.08f), earLength, -0.02f}, 0.035f,
           0.0f, 4, 0.5f);
    // Sets the mark's material again for the other side's eye; without it the second eye would
    // take the coat's colour.
    b.use(bone("Bip01 Head"), coat.mark);
  }
  if (antlers) {
    const Material antler{"antler", {0.86f, 0.8f, 0.66f}};
    b.use(bone("Bip01 Head"), antler);
    // The main beam goes root, mid, top, with one radius where its two pieces join; the other
    // three limbs are tines branching off it. For the stag the top ends about 0.53 above the head
    // joint and 0.25 out to each side.
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 root = headAt + Vector3{side * 0.05f, headWidth * 0.8f, 0.02f};
      const Vector3 mid = root + Vector3{side * 0.14f, 0.22f, -0.04f};
      const Vector3 top = mid + Vector3{side * 0.06f, 0.24f, 0.06f};
      b.limb(root, mid, 0.022f, 0.018f, 4);
      b.limb(mid, top, 0.018f, 0.006f, 4);
      b.limb(mid, mid + Vector3{side * -0.03f, 0.14f, 0.14f}, 0.015f, 0.004f, 4);
      b.limb(root + Vector3{side * 0.05f, 0.08f, 0}, root + Vector3{side * 0.06f, 0.2f, 0.14f},
             0.015f, 0.004f, 4);
      b.limb(top - Vector3{side * 0.02f, 0.08f, 0.02f}, top + Vector3{side * 0.1f, 0.04f, -0.06f},
             0.012f, 0.004f, 4);
    }
  }

  // The material is settled before the tail is drawn: the coat's for the wolf, the belly's for the
  // deer, and for the horse the mane's, set further down in place of the belly's.
  b.use(bone("Bip01 Tail"), wolf ? coat.body : coat.belly);
  const Vector3 tail = at("Bip01 Tail");
  // The wolf's tail slopes back and down, the horse's hangs 0.55 almost straight, and the deer's
  // is a short stub pointing backwards.
  const Vector3 tailEnd = tail + (wolf                               ? Vector3{0, -0.25f, -0.28f}
                                  : kind == ModelSynth::Beast::Horse ? Vector3{0, -0.55f, -0.12f}
                                                                     : Vector3{0, 0.02f, -0.1f});
  if (kind == ModelSynth::Beast::Horse) {
    b.use(bone("Bip01 Tail"), coat.mark);
  }
  b.limb(tail, tailEnd, wolf ? 0.07f : 0.05f, wolf ? 0.045f : 0.02f, 5);

  for (const char* side : {"L", "R"}) {
    const std::string p = std::string("Bip01 ") + side + " ";
    // Each text names a leg's three bones from top to bottom, split at its first and last space.
    // In "UpperArm Forearm Hand" the spaces are at 8 and 16, so the middle name is the 7 letters
    // from 9 on. The names must match those beastSkeleton() adds.
    for (const char* chain : {"UpperArm Forearm Hand", "Thigh Calf Foot"}) {
      const std::string names(chain);
      const std::size_t a = names.find(' ');
      const std::size_t c = names.rfind(' ');
      const int upper = bone((p + names.substr(0, a)).c_str());
      const int lower = bone((p + names.substr(a + 1, c - a - 1)).c_str());
      const int end = bone((p + names.substr(c + 1)).c_str());
      // Only the hind chain starts with "Thigh", so its first letter tells the two apart; hind
      // legs are made 1.3 times as thick.
      const bool hind = names[0] == 'T';
      const float thick =
          (kind == ModelSynth::Beast::Horse ? 0.075f : 0.05f) * (hind ? 1.3f : 1.0f);
      b.use(upper, coat.body);
      // Begins above the joint, up inside the body, so that the leg does not come away from the
      // trunk as it swings.
      b.limb(s.restPosition(upper) + Vector3{0, 0.08f * size, 0}, s.restPosition(lower),
             thick * 1.6f, thick * 0.9f, 6);
      b.use(lower, coat.legs);
      b.limb(s.restPosition(lower), s.restPosition(end), thick * 0.8f, thick * 0.6f, 6);
      b.use(end, coat.legs);
      // Covers the first 0.6 of the way from the lowest joint to the ground, ending where the
      // hoof's box begins.
      b.limb(s.restPosition(end), s.restPosition(end) + Vector3{0, -shape.hoof * 0.6f, 0.01f},
             thick * 0.6f, thick * 0.65f, 6);
      b.use(end, coat.hoof);
      // The box spans 0.6 to 1.0 of the hoof height below the joint, and the joint rests exactly
      // that height up, so it stands on the ground. For the horse, with 0.13, it runs from y 0.052
      // down to 0.
      b.box(s.restPosition(end) + Vector3{0, -shape.hoof * 0.8f, 0.015f},
            {thick * 1.5f, shape.hoof * 0.4f, thick * 1.7f});
    }
  }

  // Cloth, seat and straps are bound to "Bip01 Spine" like the barrel beneath them, so they move
  // with the back.
  if (saddle) {
    const Material leather{"saddle", {0.3f, 0.16f, 0.07f}, "hide"};
    const Material cloth{"saddlecloth", {0.6f, 0.12f, 0.1f}, "cloth"};
    b.use(bone("Bip01 Spine"), cloth);
    b.box(middle + Vector3{0, girth * 0.9f, 0.05f}, {girth * 2.05f, 0.05f, 0.55f});
    b.use(bone("Bip01 Spine"), leather);
    // Stacked from the girth: on the horse the seat's centre is at 1.33 + 0.364 + 0.05 = 1.744,
    // above the cloth's at about 1.658. The box after it is the raised front.
    b.box(middle + Vector3{0, girth * 1.0f + 0.05f, 0.05f}, {0.34f, 0.08f, 0.42f});
    b.box(middle + Vector3{0, girth * 1.0f + 0.1f, 0.24f}, {0.16f, 0.12f, 0.06f});
    for (float side : {-1.0f, 1.0f}) {
      // The straps stand 0.02 beyond the girth on either side so that they are not buried in the
      // barrel.
      b.box(middle + Vector3{side * (girth + 0.02f), 0.0f, 0.08f}, {0.02f, girth * 1.8f, 0.04f});
    }
  }
  return m;
}

// --------------------------------------------------------------- props

ModelSynth::Model bow() {
  // The empty skeleton goes with bone -1 in every use() call; the props below are made the same
  // way.
  ModelSynth::Model m{"bow", {}, {}};
  MeshBuilder& b = m.mesh;
  b.use(-1, {"wood", {0.45f, 0.27f, 0.11f}, "bark"});
  // The grip at the origin, the limbs curving back (-z) to the tips.
  const Vector3 points[] = {{0, -0.55f, -0.12f}, {0, -0.38f, -0.04f}, {0, -0.08f, 0.0f},
                            {0, 0.08f, 0.0f},    {0, 0.38f, -0.04f},  {0, 0.55f, -0.12f}};
  for (std::size_t i = 0; i + 1 < std::size(points); ++i) {
    // Six points make five segments. Segment 2 is the thick middle, 0.028 at both ends, and
    // segment 1 swells from 0.018 to meet it.
    const float r = i == 2 ? 0.028f : 0.018f;
    b.limb(points[i], points[i + 1], r, i + 1 == 2 || i == 2 ? 0.028f : 0.012f, 5);
  }
  b.use(-1, {"grip", {0.25f, 0.14f, 0.07f}});
  b.limb({0, -0.07f, 0.0f}, {0, 0.07f, 0.0f}, 0.032f, 0.032f, 6);
  b.use(-1, {"string", {0.92f, 0.9f, 0.82f}});
  // Tied to the first and last of the points above, whose coordinates are repeated here; move them
  // together.
  b.limb({0, -0.55f, -0.12f}, {0, 0.55f, -0.12f}, 0.004f, 0.004f, 3);
  return m;
}

ModelSynth::Model arrow() {
  ModelSynth::Model m{"arrow", {}, {}};
  MeshBuilder& b = m.mesh;
  // The shaft along y, the head at -y (the way it flies), the fletching at the top.
  b.use(-1, {"shaft", {0.72f, 0.6f, 0.42f}});
  b.limb({0, 0.1f, 0}, {0, -0.7f, 0}, 0.008f, 0.008f, 4);
  b.use(-1, {"head", {0.55f, 0.56f, 0.6f}});
  // Starts at -0.68, a little up the shaft that ends at -0.7, so that no gap shows. The arrow's
  // tip is at y -0.79.
  b.limb({0, -0.68f, 0}, {0, -0.79f, 0}, 0.022f, 0.0f, 4, 0.4f);
  b.use(-1, {"fletching", {0.85f, 0.2f, 0.15f}});
  // Two thin plates crossed at right angles show as four vanes. They span y -0.03 to 0.09, just
  // short of the shaft's end at 0.1.
  b.box({0, 0.03f, 0}, {0.003f, 0.12f, 0.045f});
  b.box({0, 0.03f, 0}, {0.045f, 0.12f, 0.003f});
  return m;
}

ModelSynth::Model quiver() {
  ModelSynth::Model m{"quiver", {}, {}};
  MeshBuilder& b = m.mesh;
  b.use(-1, {"leather", {0.42f, 0.24f, 0.12f}, "hide"});
  // The bands added below are wider than the body where they sit, 0.082 against at most 0.075 at
  // the mouth, so that they stand out from the leather.
  b.limb({0, -0.2f, 0}, {0, 0.28f, 0}, 0.06f, 0.075f, 8);
  b.use(-1, {"rim", {0.28f, 0.16f, 0.08f}});
  b.limb({0, 0.26f, 0}, {0, 0.31f, 0}, 0.082f, 0.082f, 8);
  b.limb({0, -0.22f, 0}, {0, -0.17f, 0}, 0.065f, 0.065f, 8);
  return m;
}

// The second archer's quiver: short and broad, worn at the hip, with a brass band.
ModelSynth::Model hipQuiver() {
  ModelSynth::Model m{"hipQuiver", {}, {}};
  MeshBuilder& b = m.mesh;
  b.use(-1, {"leather", {0.2f, 0.12f, 0.07f}, "hide"});
  b.limb({0, -0.14f, 0}, {0, 0.16f, 0}, 0.085f, 0.1f, 8);
  b.use(-1, {"brass", {0.78f, 0.6f, 0.22f}});
  b.limb({0, 0.12f, 0}, {0, 0.17f, 0}, 0.105f, 0.105f, 8);
  // The body is at most about 0.0925 wide in radius at this height, so a band of 0.095 just shows
  // around it.
  b.limb({0, -0.02f, 0}, {0, 0.01f, 0}, 0.095f, 0.095f, 8);
  return m;
}

// The trunk ends at y 3.0 inside the main crown, whose underside is near 3.9 - 1.4 = 2.5, and the
// branches end inside the foliage too. The lumps take fixed seeds, so the tree comes out the same
// on each run.
ModelSynth::Model oak() {
  ModelSynth::Model m{"oak", {}, {}};
  MeshBuilder& b = m.mesh;
  b.use(-1, {"bark", {0.38f, 0.27f, 0.17f}, "bark"});
  b.limb({0, 0, 0}, {0, 3.0f, 0}, 0.32f, 0.22f, 7);
  b.limb({0, 2.4f, 0}, {0.9f, 3.5f, 0.3f}, 0.14f, 0.08f, 5);
  b.limb({0, 2.6f, 0}, {-0.8f, 3.6f, -0.4f}, 0.13f, 0.07f, 5);
  b.use(-1, {"leaves", {0.24f, 0.45f, 0.18f}, "leaves"});
  b.lump({0, 3.9f, 0}, {1.8f, 1.4f, 1.8f}, 11, 0.12f);
  b.use(-1, {"leavesLight", {0.3f, 0.52f, 0.2f}, "leaves"});
  b.lump({0.9f, 4.4f, 0.5f}, {1.1f, 1.0f, 1.1f}, 12, 0.15f);
  b.use(-1, {"leavesDark", {0.19f, 0.38f, 0.15f}, "leaves"});
  b.lump({-0.8f, 4.2f, -0.6f}, {1.2f, 1.0f, 1.2f}, 13, 0.15f);
  return m;
}

ModelSynth::Model pine() {
  ModelSynth::Model m{"pine", {}, {}};
  MeshBuilder& b = m.mesh;
  b.use(-1, {"bark", {0.36f, 0.24f, 0.14f}, "bark"});
  b.limb({0, 0, 0}, {0, 2.4f, 0}, 0.22f, 0.16f, 6);
  const Color greens[] = {{0.13f, 0.33f, 0.16f}, {0.15f, 0.37f, 0.18f}, {0.17f, 0.41f, 0.2f}};
  const float base[] = {1.5f, 3.3f, 4.9f};
  const float height[] = {3.0f, 2.6f, 2.2f};
  const float radius[] = {1.6f, 1.25f, 0.85f};
  // Each cone starts below the point of the one before, which hides the joins: the first ends at
  // 1.5 + 3.0 = 4.5 and the second starts at 3.3. The trunk's top at 2.4 is inside the first cone,
  // and the tree ends at 4.9 + 2.2 = 7.1.
  for (int i = 0; i < 3; ++i) {
    // The number in the name gives each of the three greens a material of its own.
    b.use(-1, {"needles" + std::to_string(i), greens[i], "leaves"});
    b.limb({0, base[i], 0}, {0, base[i] + height[i], 0}, radius[i], 0.0f, 8);
  }
  return m;
}

ModelSynth::Model rock() {
  ModelSynth::Model m{"rock", {}, {}};
  MeshBuilder& b = m.mesh;
  b.use(-1, {"stone", {0.52f, 0.5f, 0.47f}, "stone"});
  // The centre is 0.25 up but the half-height is 0.5, so the lump sinks below y 0 and looks set
  // into the ground; the smaller one does so too.
  b.lump({0, 0.25f, 0}, {0.8f, 0.5f, 0.6f}, 7, 0.18f);
  b.use(-1, {"stoneDark", {0.44f, 0.43f, 0.41f}, "stone"});
  b.lump({0.6f, 0.15f, 0.3f}, {0.45f, 0.32f, 0.4f}, 8, 0.2f);
  return m;
}

}  // namespace

// Every offset is from the parent joint, and a parent has to be added first because its index is
// passed on. The body stands upright with its arms hanging: the head joint is at 1 + 0.1 + 0.2 +
// 0.22 + 0.08 = 1.6 and the hands at 0.92. archer() finds the bones by these names.
Skeleton ModelSynth::archerSkeleton() {
  Skeleton s;
  const int root = s.add("Bip01", -1, {0, 1.0f, 0});
  const int pelvis = s.add("Bip01 Pelvis", root, {0, 0, 0});
  const int spine = s.add("Bip01 Spine", pelvis, {0, 0.1f, 0});
  const int spine1 = s.add("Bip01 Spine1", spine, {0, 0.2f, 0});
  const int neck = s.add("Bip01 Neck", spine1, {0, 0.22f, 0});
  s.add("Bip01 Head", neck, {0, 0.08f, 0});
  for (float side : {-1.0f, 1.0f}) {
    // The left side is negative x; the leg loop below uses the same rule.
    const std::string p = side < 0 ? "Bip01 L " : "Bip01 R ";
    const int clavicle = s.add(p + "Clavicle", spine1, {side * 0.05f, 0.18f, 0});
    const int upper = s.add(p + "UpperArm", clavicle, {side * 0.14f, 0, 0});
    const int fore = s.add(p + "Forearm", upper, {0, -0.29f, 0});
    s.add(p + "Hand", fore, {0, -0.27f, 0});
  }
  for (float side : {-1.0f, 1.0f}) {
    const std::string p = side < 0 ? "Bip01 L " : "Bip01 R ";
    const int thigh = s.add(p + "Thigh", pelvis, {side * 0.1f, -0.05f, 0});
    const int calf = s.add(p + "Calf", thigh, {0, -0.45f, 0});
    s.add(p + "Foot", calf, {0, -0.42f, 0});
  }
  return s;
}

Skeleton ModelSynth::beastSkeleton(Beast beast) {
  const BeastShape b = shapeOf(beast);
  Skeleton s;
  const int root = s.add("Bip01", -1, {0, b.hip, 0});
  const int pelvis = s.add("Bip01 Pelvis", root, {0, 0, -b.back});
  const int spine = s.add("Bip01 Spine", pelvis, {0, 0.03f, b.back * 0.7f});
  // The two steps split the way from pelvis to chest, and together they undo the pelvis's -back,
  // so the chest ends up exactly `chest` ahead of "Bip01". For the horse: -0.58 + 0.406 + 0.174 +
  // 0.42 = 0.42.
  const int spine1 = s.add("Bip01 Spine1", spine, {0, 0.0f, b.back * 0.3f + b.chest});
  const int neck = s.add("Bip01 Neck", spine1, b.neck);
  s.add("Bip01 Head", neck, b.head);
  s.add("Bip01 Tail", pelvis, b.tail);
  // The spine's height above the ground. The 0.03 repeats the offset given to "Bip01 Spine" above
  // and must change with it, or the front hooves leave the ground.
  const float spineY = b.hip + 0.03f;
  for (float side : {-1.0f, 1.0f}) {
    const std::string p = side < 0 ? "Bip01 L " : "Bip01 R ";
    // Front legs hang from the chest, hind legs from the pelvis, down to the hoof joint.
    const float frontTop = spineY - b.shoulderDrop;
    // Half the way from the leg's top to the hoof joint, since upper and lower leg are equally
    // long. The horse's front leg: (1.33 - 0.22 - 0.13) / 2 = 0.49, and two such steps down from
    // 1.11 end at 0.13.
    const float frontLength = (frontTop - b.hoof) * 0.5f;
    const int upper = s.add(p + "UpperArm", spine1, {side * b.legSpread, -b.shoulderDrop, 0.05f});
    const int fore = s.add(p + "Forearm", upper, {0, -frontLength, 0});
    s.add(p + "Hand", fore, {0, -frontLength, 0});
    const float hindTop = b.hip - b.hipDrop;
    // The hind legs are measured from the pelvis, which lies at hip height without the spine's
    // 0.03. For the horse that makes (1.2 - 0.13) / 2 = 0.535, so all four feet end at the same
    // height.
    const float hindLength = (hindTop - b.hoof) * 0.5f;
    const int thigh = s.add(p + "Thigh", pelvis, {side * b.legSpread, -b.hipDrop, 0.0f});
    const int calf = s.add(p + "Calf", thigh, {0, -hindLength, 0});
    s.add(p + "Foot", calf, {0, -hindLength, 0});
  }
  return s;
}

// Builds every model anew on each call. The names have to differ, as writeAll() makes the file
// names from them and a repeated one would overwrite the earlier file.
std::vector<ModelSynth::Model> ModelSynth::all() {
  const Material hoof{"hoof", {0.12f, 0.1f, 0.08f}};
  const Coat horseCoat{{"coat", {0.45f, 0.28f, 0.16f}, "hide"},
                       {"belly", {0.4f, 0.25f, 0.14f}, "hide"},
                       {"legs", {0.3f, 0.19f, 0.11f}, "hide"},
                       hoof,
                       {"mane", {0.12f, 0.08f, 0.05f}, "fur"}};
  const Coat deerCoat{{"coat", {0.6f, 0.42f, 0.24f}, "fur"},
                      {"belly", {0.9f, 0.85f, 0.75f}, "fur"},
                      {"legs", {0.52f, 0.36f, 0.2f}, "fur"},
                      hoof,
                      {"nose", {0.1f, 0.07f, 0.05f}}};
  const Coat stagCoat{{"coat", {0.5f, 0.33f, 0.19f}, "fur"},
                      {"belly", {0.85f, 0.8f, 0.7f}, "fur"},
                      {"legs", {0.42f, 0.28f, 0.16f}, "fur"},
                      hoof,
                      {"nose", {0.1f, 0.07f, 0.05f}}};
  // The wolf brings its own paw material in place of the hoof the other three coats share.
  const Coat wolfCoat{{"coat", {0.42f, 0.42f, 0.44f}, "fur"},
                      {"belly", {0.72f, 0.71f, 0.68f}, "fur"},
                      {"legs", {0.36f, 0.36f, 0.38f}, "fur"},
                      {"paw", {0.2f, 0.2f, 0.21f}},
                      {"nose", {0.05f, 0.05f, 0.05f}}};
  std::vector<Model> out;
  out.push_back(archer({"archer", {0.2f, 0.42f, 0.2f}, {0.15f, 0.32f, 0.15f}, 1.0f, false}));
  out.push_back(archer({"archer2", {0.5f, 0.2f, 0.14f}, {0.3f, 0.22f, 0.14f}, 1.2f, true}));
  out.push_back(beast("horse", Beast::Horse, horseCoat, false, true));
  out.push_back(beast("deer", Beast::Deer, deerCoat, false, false));
  // The stag is the deer's shape with a darker coat and antlers, so its bones rest in the same
  // places as the deer's.
  out.push_back(beast("stag", Beast::Deer, stagCoat, true, false));
  out.push_back(beast("wolf", Beast::Wolf, wolfCoat, false, false));
  out.push_back(bow());
  out.push_back(arrow());
  out.push_back(quiver());
  out.push_back(hipQuiver());
  out.push_back(oak());
  out.push_back(pine());
  out.push_back(rock());
  return out;
}

// Stops at the first failure and leaves the files already written in place. `error` is set only
// when the result is false.
bool ModelSynth::writeAll(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  // A folder that already exists is not an error, so the models can be written again over the old
  // ones.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder.string() + ": " + ec.message();
    return false;
  }
  for (const Model& m : all()) {
    const std::filesystem::path file = folder / (m.name + ".gltf");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    write(m, out);
    // A file that could not be opened leaves the stream failed as well, so this one check covers
    // both opening and writing.
    if (!out) {
      error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}
