#pragma once

#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A 4 x 4 matrix of floats for 3D drawing, stored column by column (as OpenGL reads it):
// m[column * 4 + row]. Points are columns, so (a * b) applies b first.
struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4 identity() { return {}; }
  static Matrix4 translation(Vector3 offset);
  static Matrix4 scale(Vector3 factors);
  static Matrix4 rotation(Quaternion rotation);
  // Translation x rotation x scale: scale first.
  static Matrix4 trs(Vector3 position, Quaternion rotation, Vector3 scale);
  // The view from a camera at `position` turned by `rotation`, looking along its +z in the
  // left-handed world, as a right-handed view space looking along -z (what OpenGL expects).
  static Matrix4 view(Vector3 position, Quaternion rotation);
  // OpenGL's perspective projection; vertical field of view in degrees.
  static Matrix4 perspective(float fieldOfViewDegrees, float aspect, float near, float far);

  float& at(int row, int column) { return m[index(row, column)]; }
  float at(int row, int column) const { return m[index(row, column)]; }
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>(column) * 4 + static_cast<std::size_t>(row);
  }
  Vector3 transformPoint(Vector3 p) const;
  // Direction only: no translation.
  Vector3 transformVector(Vector3 v) const;
  // The point after projection and the divide by w: x, y and z from -1 to 1 inside the view.
  Vector3 project(Vector3 p) const;

  bool operator==(const Matrix4&) const = default;
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);

}  // namespace engine
