/*
 * Builds the model, view and projection matrices for 3D drawing and applies them to points and
 * directions. The simple builders start from the identity that a default Matrix4 holds and
 * overwrite only the entries they need; trs and view combine their results by multiplication. A
 * point passes through trs, then view, then perspective, so the full product reads perspective *
 * view * trs, and project carries out the closing divide by w.
 */
#include "engine/math/Matrix4.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

Matrix4 Matrix4::translation(Vector3 offset) {
  Matrix4 r;
  r.at(0, 3) = offset.x;
  r.at(1, 3) = offset.y;
  r.at(2, 3) = offset.z;
  return r;
}

Matrix4 Matrix4::scale(Vector3 factors) {
  Matrix4 r;
  r.at(0, 0) = factors.x;
  r.at(1, 1) = factors.y;
  r.at(2, 2) = factors.z;
  return r;
}

Matrix4 Matrix4::rotation(Quaternion q) {
  // The columns are the images of the unit axes, so the matrix turns vectors exactly as q does.
  const Vector3 columns[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
  Matrix4 r;
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = columns[c].x;
    r.at(1, c) = columns[c].y;
    r.at(2, c) = columns[c].z;
  }
  return r;
}

Matrix4 Matrix4::trs(Vector3 position, Quaternion rotation, Vector3 scale) {
  return translation(position) * Matrix4::rotation(rotation) * Matrix4::scale(scale);
}

Matrix4 Matrix4::view(Vector3 position, Quaternion rotation) {
  // The inverse of the camera's rigid pose is its transposed rotation after the negated
  // position; the last step flips z from the left-handed world to OpenGL's right-handed view.
  const Matrix4 turn = Matrix4::rotation(rotation);
  Matrix4 inverse;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      inverse.at(r, c) = turn.at(c, r);
    }
  }
  // The translation must bring the camera itself to the origin. For an unturned camera at z = 5 it
  // is -5, so a point at z = 8 lands on 3, and the flip makes that -3.
  const Vector3 t = inverse.transformVector(position);
  inverse.at(0, 3) = -t.x;
  inverse.at(1, 3) = -t.y;
  inverse.at(2, 3) = -t.z;
  return scale({1.0f, 1.0f, -1.0f}) * inverse;
}

Matrix4 Matrix4::perspective(float fieldOfViewDegrees, float aspect, float near, float far) {
  const float f = 1.0f / std::tan(0.5f * fieldOfViewDegrees * MathUtil::kDeg2Rad);
  Matrix4 r;
  // The identity's 1 at (3, 3) has to go, or w would come out as 1 - z instead of -z.
  r.m.fill(0.0f);
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // These two entries send z = -near to -1 and z = -far to 1 after the divide. With near 1 and far
  // 3 they are -2 and -3: z = -3 gives 3, over w = 3.
  r.at(2, 2) = (far + near) / (near - far);
  r.at(2, 3) = 2.0f * far * near / (near - far);
  r.at(3, 2) = -1.0f;
  return r;
}

Vector3 Matrix4::transformPoint(Vector3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vector3 Matrix4::transformVector(Vector3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Vector3 Matrix4::project(Vector3 p) const {
  const Vector3 q = transformPoint(p);
  const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  return q / w;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) {
        sum += a.at(row, k) * b.at(k, c);
      }
      r.at(row, c) = sum;
    }
  }
  return r;
}

}  // namespace engine
