#pragma once

#include "engine/gui/UiAnchor.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace engine {

class SceneObject;

// The root of a screen of retained UI (Image, Text, Button) laid out in the pixels of a
// reference screen. On a live screen of another shape, each element below the canvas is scaled
// by the factor that fits the reference screen inside the live one, so nothing leaves the
// screen or overlaps what it did not overlap, and it keeps its scaled distance from the point
// its anchor names; a Stretch element covers the same fraction of the screen. Elements with no
// canvas above them are placed in screen pixels as given.
//
// Canvases are layered by `sortOrder`: everything below a canvas (its images, texts, buttons
// and the immediate GUI of its behaviours) is drawn over every canvas of a lower order, and a
// press goes to the highest order first; an image of a canvas also keeps a press that lands on
// it from the buttons of lower orders. Equal orders share one layer, drawn as if there were no
// canvas. What has no canvas above it, and the immediate GUI of behaviours outside canvases,
// is in order 0.
//   {"type": "UiCanvas", "referenceSize": [1280, 800], "sortOrder": 20}
class UiCanvas : public Component {
 public:
  static void describe(ComponentTypeBuilder<UiCanvas>& t);

  // The factor for a screen of this size.
  float scale(Vector2 screen) const;
  // Where a rectangle given in reference pixels goes on the screen.
  Rect place(const Rect& reference, UiAnchor anchor, Vector2 screen) const;

  // For an element on `object`: its rectangle on the world's live screen, and the factor its
  // text sizes take; 1 and the rectangle as given without a canvas on it or above it.
  static Rect placeOnScreen(const SceneObject& object, const Rect& rect, UiAnchor anchor);
  static float scaleOnScreen(const SceneObject& object);
  // The sort order of the nearest canvas on `object` or above it; 0 without one.
  static int sortOrderOf(const SceneObject& object);

  Vector2 referenceSize{1280, 800};
  int sortOrder = 0;

 private:
  void checkSize() const;
};

}  // namespace engine
