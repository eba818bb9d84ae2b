#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Tracked.h"
#include "engine/gui/DrawList.h"
#include "engine/gui/GuiContent.h"
#include "engine/gui/GuiEvent.h"
#include "engine/gui/GuiOverlay.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiStyle.h"
#include "engine/math/Affine2D.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/EngineSystem.h"

namespace engine {

// How drawTexture fits an image to its rectangle.
enum class ScaleMode {
  StretchToFill,  // the whole image over the whole rectangle
  ScaleAndCrop,   // fills the rectangle, keeping the image's shape; the overflow is cut off
  ScaleToFit,     // the whole image, keeping its shape, centred in the rectangle
};

// The immediate-mode GUI, one per World. Each frame runs a layout pass, one pass per finger
// going down or up, and a repaint pass; every behaviour's guiPass() runs in each. Rectangles
// are GUI pixels from the top-left corner of the screen.
//
// Every finger presses on its own, so one can hold a button while another taps a second one.
// A button reports a finger's click once, in the pass of that finger's release, when it went
// down inside the button and comes up inside it too. A press goes to the topmost button under
// it, as drawn: the highest canvas sort order (see UiCanvas), then the lowest depth, then the
// one drawn last; an image of a canvas over a button (a higher order) keeps the press from
// it. A finger taken away by a focus loss clicks nothing. Only the repaint pass draws: its
// draw list stays readable until the next repaint.
class Gui : public EngineSystem {
 public:
  Gui();
  // The world's GUI; every world has one from the start.
  static Gui& of(World& world);

  // Runs the frame's passes over every live behaviour's guiPass().
  void guiPasses(World& world) override;

  const GuiEvent& event() const { return event_; }
  bool isRepaint() const { return event_.type == GuiEventType::Repaint; }

  // --- state for the controls and draws that follow ---
  // Each behaviour's pass starts from the defaults: the default skin, depth 0, white colours
  // and the identity transform. What a pass sets does not leak into another behaviour's.
  // Styles are the exception: a change to a style lives in its shared skin (see GuiSkin).
  const GuiSkin& skin() const { return *skin_; }
  // Null goes back to the default skin.
  void setSkin(std::shared_ptr<const GuiSkin> skin);
  // A lower depth draws over a higher one, across the behaviours of one canvas sort order.
  int depth() const { return depth_; }
  void setDepth(int depth) { depth_ = depth; }
  // Tints everything drawn.
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  // Tints the text and images of controls.
  Color contentColor() const { return contentColor_; }
  void setContentColor(Color color) { contentColor_ = color; }
  // Tints the backgrounds of controls.
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color color) { backgroundColor_ = color; }
  // Maps GUI rectangles to the screen, for the draws and the button hit tests that follow.
  const Affine2D& matrix() const { return matrix_; }
  void setMatrix(const Affine2D& matrix) { matrix_ = matrix; }
  // Turns what follows by degrees, clockwise on screen, about a point given in the same
  // coordinates as the rectangles that follow.
  void rotateAroundPivot(float degrees, Vector2 pivot);

  // --- controls; the style is the skin's own, a given one, a custom style by index, or a
  // style of the skin by name ---
  bool button(const Rect& rect, const GuiContent& content);
  bool button(const Rect& rect, const GuiContent& content, const GuiStyle& style);
  bool button(const Rect& rect, const GuiContent& content, int customStyle);
  bool button(const Rect& rect, const GuiContent& content, std::string_view styleName);
  void label(const Rect& rect, const GuiContent& content);
  void label(const Rect& rect, const GuiContent& content, const GuiStyle& style);
  void label(const Rect& rect, const GuiContent& content, int customStyle);
  void label(const Rect& rect, const GuiContent& content, std::string_view styleName);
  void box(const Rect& rect, const GuiContent& content);
  void box(const Rect& rect, const GuiContent& content, const GuiStyle& style);
  void box(const Rect& rect, const GuiContent& content, int customStyle);
  void box(const Rect& rect, const GuiContent& content, std::string_view styleName);
  // A null texture draws nothing.
  void drawTexture(const Rect& rect, const std::shared_ptr<const Texture>& texture,
                   ScaleMode mode = ScaleMode::StretchToFill, bool alphaBlend = true);

  // Draws the overlay over everything at the end of every repaint, in the order added, for as
  // long as it lives.
  void addOverlay(std::weak_ptr<GuiOverlay> overlay);

  // The last repaint's draw commands, in draw order.
  const DrawList& drawList() const { return drawList_; }
  // Whether a finger that goes down at the point (GUI pixels) is the GUI's, by the last
  // repaint: a button there takes it, or an image of a canvas raised over order 0 (a
  // dialogue's panel) keeps it. The touch controls leave such a press alone.
  bool buttonAt(Vector2 point) const;

 private:
  // For each pass: beginPass, drawRetained, then beginBehaviour before each behaviour's
  // guiPass, then endPass.
  void runPass(World& world, const GuiEvent& event);
  void beginPass(const GuiEvent& event);
  // In the repaint pass, adds the Text and Image components of the active objects; in that
  // pass and a press pass, notes where their images lie.
  void drawRetained(const World& world);
  // `order` is the sort order of the behaviour's canvas.
  void beginBehaviour(HandleId owner, int order);
  void endPass();
  void paintOverlays();

  // A control is known by the behaviour that makes it and its place among that behaviour's
  // controls in the pass. A held button must also keep its rectangle until the release, so
  // a button that takes its place meanwhile (a page turned) is not clicked.
  struct ControlId {
    HandleId owner;
    int index = 0;
    bool operator==(const ControlId&) const = default;
  };
  struct Press {
    ControlId id;
    Rect rect;
    int order = 0;
    int depth = 0;
  };
  // A retained image, which keeps presses from the buttons of lower orders.
  struct Cover {
    Rect rect;
    int order = 0;
  };
  struct Shown {
    Rect rect;
    Affine2D matrix;
    int order = 0;
  };

  void resetState();
  bool hits(const Rect& rect, Vector2 point) const;
  // Whether an image of a higher order than `order` lies at the point.
  bool covered(Vector2 point, int order) const;
  void drawControl(const Rect& rect, const GuiContent& content, const GuiStyle& style, bool hovered,
                   bool held);
  void addTexture(const Rect& rect, const std::shared_ptr<const Texture>& texture, Rect uv,
                  Color color, bool alphaBlend);
  // A new command in the draw list with the current transform and depth.
  DrawCommand& add(DrawCommand::Kind kind, const Rect& rect, Color color);

  GuiEvent event_;
  std::shared_ptr<const GuiSkin> defaultSkin_;
  std::shared_ptr<const GuiSkin> skin_;
  int depth_ = 0;
  int order_ = 0;  // of the behaviour whose pass runs
  Color color_ = Color::white();
  Color contentColor_ = Color::white();
  Color backgroundColor_ = Color::white();
  Affine2D matrix_;

  HandleId owner_;
  int nextControl_ = 0;
  Vector2 pointer_;                  // GUI pixels: where a finger last went down or up
  int finger_ = 0;                   // the finger of the press or release pass
  std::map<int, Vector2> down_;      // each finger that is down: where it went down
  std::map<int, Press> held_;        // each finger's button
  std::vector<Press> underPress_;    // buttons under the press, during its pass
  std::vector<Shown> shownButtons_;  // the buttons of the last repaint
  std::vector<Cover> covers_;        // the retained images of the last press or repaint
  DrawList scratch_;                 // where a press pass lays out the retained UI

  DrawList drawList_;
  std::vector<std::weak_ptr<GuiOverlay>> overlays_;
  int screenWidth_ = 0;  // of the pass, for the overlays
  int screenHeight_ = 0;
};

}  // namespace engine
