#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Makes the hunting levels' ground from code: one height map per level (hills, a valley, a lake
// shore, a clearing, ridges and the highlands of the last level), written as terrain files the
// content loader reads. Seeded value noise, so every build makes the same ground.
class TerrainSynth {
 public:
  enum class Shape { Hills, Valley, LakeShore, Clearing, Ridges, Highlands };

  struct Terrain {
    std::string name;  // the asset name; the file is NAME.terrain.json
    Shape shape;
    float width;                 // metres along x and z (the terrain is square)
    float maxHeight;             // metres at a height of 1
    int resolution;              // samples along each side
    std::vector<float> heights;  // 0..1, rows from the near edge (z = 0), x along each row
  };

  static std::vector<Terrain> all();
  // Height in metres at (x, z) metres from the terrain's corner, before sampling on the grid.
  static float heightAt(Shape shape, float width, float x, float z);
  static std::string json(const Terrain& terrain);
  // Writes every terrain into folder; false (with the reason in `error`) when a file fails.
  static bool writeAll(const std::filesystem::path& folder, std::string& error);
};
