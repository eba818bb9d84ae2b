/*
 * Runs the immediate GUI by calling the live behaviours' guiPass() several times a frame, each
 * time with another event, so that one button() call takes presses, reports clicks and paints. A
 * press pass gathers the buttons under the finger and endPass() gives the finger to the topmost;
 * held_ keeps that choice across frames until the release, a cancel or a new press. The repaint
 * pass refills drawList_ and shownButtons_. Skin, depth, colours and matrix are reset before each
 * behaviour, while covers_ must be filled before the behaviours run, since their hit tests read
 * it.
 */
#include "engine/gui/Gui.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/gui/UiCanvas.h"
#include "engine/gui/UiGraphic.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Initialised for the side effect of registering the factory; nothing reads the value.
const bool kEveryWorld =
    EngineSystem::registerForEveryWorld([](World&) { return std::make_unique<Gui>(); });

}  // namespace

// Adds a Gui to a world that has none, so callers need no null check.
Gui& Gui::of(World& world) {
  if (Gui* gui = world.system<Gui>()) {
    return *gui;
  }
  return world.addSystem(std::make_unique<Gui>());
}

// The repaint runs last, so what a press or click changed this frame is already drawn in it.
// Pointer events get one pass each, in the order the input lists them, so a press and release
// within one frame still make a click.
void Gui::guiPasses(World& world) {
  runPass(world, {GuiEventType::Layout, {}});
  const float height = static_cast<float>(world.screen().height());
  for (const PointerEvent& e : world.input().pointerEvents()) {
    // Input counts y from the bottom and the GUI from the top: on a screen 720 high, 700 becomes
    // 20.
    const Vector2 guiPosition{e.position.x, height - e.position.y};
    finger_ = e.fingerId;
    switch (e.kind) {
      case PointerEvent::Kind::Press:
        runPass(world, {GuiEventType::MouseDown, guiPosition});
        break;
      case PointerEvent::Kind::Release:
        runPass(world, {GuiEventType::MouseUp, guiPosition});
        break;
      case PointerEvent::Kind::Cancel:
        // No pass runs for a cancel, so no button can report a click, and the next repaint no
        // longer shows this finger's button as held.
        held_.erase(e.fingerId);
        down_.erase(e.fingerId);
        break;
    }
  }
  runPass(world, {GuiEventType::Repaint, {}});
}

void Gui::runPass(World& world, const GuiEvent& event) {
  screenWidth_ = world.screen().width();
  screenHeight_ = world.screen().height();
  beginPass(event);
  drawRetained(world);
  // Only the passes that draw or press need to know where a behaviour lies.
  const bool layered = isRepaint() || event.type == GuiEventType::MouseDown;
  world.forEachLiveBehaviour(ComponentType::kGuiPass, "guiPass", [&](Behaviour& b) {
    // The 0 of the other passes is harmless: a release is matched by id and rectangle, and layout
    // ignores the order.
    beginBehaviour(b.handleId(), layered ? UiCanvas::sortOrderOf(b.object()) : 0);
    b.guiPass();
  });
  endPass();
}

// The first test finds a raised panel even where it has no button. The second maps the point back
// through the matrix each button was drawn with; a matrix without an inverse, such as a scale of
// zero, matches nothing.
bool Gui::buttonAt(Vector2 point) const {
  return covered(point, 0) ||
         std::any_of(shownButtons_.begin(), shownButtons_.end(), [&](const Shown& b) {
           const std::optional<Affine2D> toGui = b.matrix.inverse();
           return toGui && b.rect.contains(toGui->apply(point)) && !covered(point, b.order);
         });
}

namespace {

// An image of the given size placed inside `area` by the alignment, upright whatever the
// signs of the area's sides.
Rect alignedIn(const Rect& area, float width, float height, TextAlignment alignment) {
  // The alignments run row by row: upper, middle, lower; each left, centre, right.
  const auto index = static_cast<int>(alignment);
  // Needs the enum's values to stay in that sequence: 7 gives column 1 and row 2, so half of the
  // free width and all of the free height go before the image.
  const int column = index % 3;
  const int row = index / 3;
  const float across = 0.5f * static_cast<float>(column);
  const float down = 0.5f * static_cast<float>(row);
  return {area.xMin() + (area.xMax() - area.xMin() - width) * across,
          area.yMin() + (area.yMax() - area.yMin() - height) * down, width, height};
}

// The image's whole size shrunk to fit the area, keeping its shape.
Vector2 fittedSize(const Rect& area, const Texture& image) {
  const float w = std::abs(area.width);
  const float h = std::abs(area.height);
  const float imageAspect = static_cast<float>(image.width()) / static_cast<float>(image.height());
  // In an area of 200 by 100 a square image is limited by the height (2 > 1) and becomes 100 by
  // 100. A height of zero is caught first, before the division, and gives an empty size.
  if (h == 0.0f || w / h > imageAspect) {
    return {h * imageAspect, h};
  }
  return {w, w / imageAspect};
}

}  // namespace

// skin_ starts as the default and setSkin() replaces null with it, so skin_ is never null and
// skin() can dereference it unchecked. defaultSkin_ must stay declared before skin_, which is
// copied from it.
Gui::Gui() : defaultSkin_(std::make_shared<const GuiSkin>("default")), skin_(defaultSkin_) {}

void Gui::setSkin(std::shared_ptr<const GuiSkin> skin) {
  skin_ = skin ? std::move(skin) : defaultSkin_;
}

void Gui::rotateAroundPivot(float degrees, Vector2 pivot) {
  // Applied to a point from right to left: the pivot moves to the origin, the turn happens there,
  // the pivot moves back, and then the earlier matrix applies.
  matrix_ = matrix_ * Affine2D::translation(pivot) * Affine2D::rotation(degrees) *
            Affine2D::translation(-pivot);
}

// ---------------------------------------------------------------- passes

void Gui::beginPass(const GuiEvent& event) {
  event_ = event;
  switch (event.type) {
    case GuiEventType::MouseDown:
      down_[finger_] = event.mousePosition;
      pointer_ = event.mousePosition;
      // A hold left over from an earlier press would otherwise compete with the new candidates in
      // endPass().
      held_.erase(finger_);
      underPress_.clear();
      break;
    case GuiEventType::MouseUp:
      down_.erase(finger_);
      pointer_ = event.mousePosition;
      break;
    case GuiEventType::Repaint:
      drawList_.clear();
      shownButtons_.clear();
      // guiPasses() gives repaint and layout no position, so they report where a finger last went
      // down or up.
      event_.mousePosition = pointer_;
      break;
    case GuiEventType::Layout:
      event_.mousePosition = pointer_;
      break;
  }
  beginBehaviour({}, 0);
}

void Gui::drawRetained(const World& world) {
  const bool press = event_.type == GuiEventType::MouseDown;
  if (!isRepaint() && !press) {
    return;
  }
  // A press looks at the screen as it is now, so a dialogue shown this frame already covers.
  DrawList& list = press ? scratch_ : drawList_;
  // Cleared in a repaint too, which lets go of the textures that the last press laid out.
  scratch_.clear();
  covers_.clear();
  for (const UiGraphic* graphic : world.componentsOfType<UiGraphic>()) {
    if (graphic->alive() && graphic->object().activeInHierarchy()) {
      graphic->draw(list);
    }
  }
  for (const DrawCommand& c : list.commands()) {  // the repaint's list holds only these yet
    // Text lets presses through; images and rectangles block them, however transparent they are.
    if (c.kind != DrawCommand::Kind::Text) {
      covers_.push_back({c.rect, c.order});
    }
  }
}

bool Gui::covered(Vector2 point, int order) const {
  // Strictly higher, so an image of the button's own order, such as a picture behind it, does not
  // block it.
  return std::any_of(covers_.begin(), covers_.end(),
                     [&](const Cover& c) { return c.order > order && c.rect.contains(point); });
}

void Gui::beginBehaviour(HandleId owner, int order) {
  owner_ = owner;
  order_ = order;
  // Counting afresh for each behaviour keeps a button's id independent of how many controls the
  // others make.
  nextControl_ = 0;
  resetState();
}

void Gui::endPass() {
  switch (event_.type) {
    case GuiEventType::MouseDown:
      // The topmost button under the press takes it: the highest order, then the lowest
      // depth, then the last drawn.
      for (const Press& p : underPress_) {
        // Of two buttons with order 0 and depth 0 the later replaces the earlier; one of depth 3
        // then changes nothing, while one of order 1 wins at any depth.
        auto held = held_.find(finger_);
        if (held == held_.end()) {
          held_.emplace(finger_, p);
        } else if (p.order > held->second.order ||
                   (p.order == held->second.order && p.depth <= held->second.depth)) {
          held->second = p;
        }
      }
      underPress_.clear();
      break;
    case GuiEventType::MouseUp:
      // Waits until the behaviours have run, since button() compares itself with the hold during
      // the pass.
      held_.erase(finger_);
      break;
    case GuiEventType::Repaint:
      drawList_.sort();
      paintOverlays();
      break;
    case GuiEventType::Layout:
      break;
  }
  resetState();
}

void Gui::addOverlay(std::weak_ptr<GuiOverlay> overlay) {
  overlays_.push_back(std::move(overlay));
}

void Gui::paintOverlays() {
  std::erase_if(overlays_, [](const std::weak_ptr<GuiOverlay>& o) { return o.expired(); });
  // Added after the sort: over every depth.
  for (const std::weak_ptr<GuiOverlay>& weak : overlays_) {
    // The lock keeps the overlay alive while it paints.
    if (const std::shared_ptr<GuiOverlay> overlay = weak.lock()) {
      overlay->paint(screenWidth_, screenHeight_, drawList_);
    }
  }
}

void Gui::resetState() {
  if (skin_ != defaultSkin_) {  // a look instead of a count up and down per behaviour
    skin_ = defaultSkin_;
  }
  depth_ = 0;
  color_ = contentColor_ = backgroundColor_ = Color::white();
  matrix_ = Affine2D::identity();
}

// The point is mapped back rather than the rectangle forward, so a turned rectangle is tested by
// its true shape and not by its bounds.
bool Gui::hits(const Rect& rect, Vector2 point) const {
  const std::optional<Affine2D> toGui = matrix_.inverse();
  return toGui && rect.contains(toGui->apply(point));
}

// ---------------------------------------------------------------- controls

bool Gui::button(const Rect& rect, const GuiContent& content) {
  return button(rect, content, skin_->button());
}

bool Gui::button(const Rect& rect, const GuiContent& content, int customStyle) {
  return button(rect, content, skin_->customStyle(customStyle));
}

bool Gui::button(const Rect& rect, const GuiContent& content, std::string_view styleName) {
  return button(rect, content, skin_->style(styleName));
}

bool Gui::button(const Rect& rect, const GuiContent& content, const GuiStyle& style) {
  // Counted in every pass, before the event is looked at, so the button has the same id at press,
  // release and repaint. This holds while guiPass() makes its buttons in the same order; one added
  // ahead of it in between shifts the number and loses the click.
  const ControlId id{owner_, nextControl_++};
  const auto isThis = [&](const Press& p) { return p.id == id && p.rect == rect; };
  switch (event_.type) {
    case GuiEventType::MouseDown:
      if (hits(rect, event_.mousePosition) && !covered(event_.mousePosition, order_)) {
        // Only a candidate: a later button may lie on top, so endPass() decides once all are
        // known.
        underPress_.push_back({id, rect, order_, depth_});
      }
      return false;
    case GuiEventType::MouseUp: {
      auto held = held_.find(finger_);
      // Looks at the hold of the released finger alone, so lifting one finger does not click a
      // button that another still holds.
      return held != held_.end() && isThis(held->second) && hits(rect, event_.mousePosition);
    }
    case GuiEventType::Repaint: {
      const bool held =
          std::any_of(held_.begin(), held_.end(), [&](const auto& h) { return isThis(h.second); });
      // Tests where the fingers went down, not where they are now. A button under another one can
      // thus look hovered though the press went to the upper one.
      const bool hovered = std::any_of(down_.begin(), down_.end(),
                                       [&](const auto& d) { return hits(rect, d.second); });
      // The matrix and order are stored as well because both are reset before buttonAt() is asked.
      shownButtons_.push_back({rect, matrix_, order_});
      drawControl(rect, content, style, !held && hovered, held);
      return false;
    }
    case GuiEventType::Layout:
      return false;
  }
  return false;
}

void Gui::label(const Rect& rect, const GuiContent& content) {
  label(rect, content, skin_->label());
}

void Gui::label(const Rect& rect, const GuiContent& content, int customStyle) {
  label(rect, content, skin_->customStyle(customStyle));
}

void Gui::label(const Rect& rect, const GuiContent& content, std::string_view styleName) {
  label(rect, content, skin_->style(styleName));
}

void Gui::label(const Rect& rect, const GuiContent& content, const GuiStyle& style) {
  // Drawing in another pass would append to the finished list of the last repaint, which is
  // cleared only when the next repaint begins.
  if (isRepaint()) {
    drawControl(rect, content, style, false, false);
  }
}

void Gui::box(const Rect& rect, const GuiContent& content) {
  box(rect, content, skin_->box());
}

void Gui::box(const Rect& rect, const GuiContent& content, int customStyle) {
  box(rect, content, skin_->customStyle(customStyle));
}

void Gui::box(const Rect& rect, const GuiContent& content, std::string_view styleName) {
  box(rect, content, skin_->style(styleName));
}

void Gui::box(const Rect& rect, const GuiContent& content, const GuiStyle& style) {
  // A box differs from a label only in the skin style it takes by default.
  label(rect, content, style);
}

void Gui::drawTexture(const Rect& rect, const std::shared_ptr<const Texture>& texture,
                      ScaleMode mode, bool alphaBlend) {
  if (!isRepaint() || !texture) {
    return;
  }
  Rect where = rect;
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
  const float w = std::abs(rect.width);
  const float h = std::abs(rect.height);
  // With a side of zero there is no aspect to compare, so the rectangle and the whole image go
  // through unchanged.
  if (w > 0.0f && h > 0.0f) {
    const float rectAspect = w / h;
    const float imageAspect =
        static_cast<float>(texture->width()) / static_cast<float>(texture->height());
    if (mode == ScaleMode::ScaleToFit) {
      // Kept about the centre with the signs of the sides, so a mirrored rectangle stays so.
      const Vector2 fit = fittedSize(rect, *texture);
      // For a width of -200, a height of 100 and a square image, the fit of 100 by 100 becomes
      // (-100, 100).
      const Vector2 size{std::copysign(fit.x, rect.width), std::copysign(fit.y, rect.height)};
      const Vector2 centre = rect.center();
      where = {centre.x - 0.5f * size.x, centre.y - 0.5f * size.y, size.x, size.y};
    } else if (mode == ScaleMode::ScaleAndCrop && rectAspect > imageAspect) {
      // A square image in 200 by 100 has aspects 1 and 2: keep is 0.5 and uv is (0, 0.25, 1, 0.5),
      // the middle half of the height.
      const float keep = imageAspect / rectAspect;  // of the image's height
      uv = {0.0f, 0.5f * (1.0f - keep), 1.0f, keep};
    } else if (mode == ScaleMode::ScaleAndCrop) {
      // In 100 by 200 the same image keeps the middle half of its width. Equal aspects also come
      // here, with keep 1 and the whole image.
      const float keep = rectAspect / imageAspect;  // of the image's width
      uv = {0.5f * (1.0f - keep), 0.0f, keep, 1.0f};
    }
  }
  addTexture(where, texture, uv, color_, alphaBlend);
}

// ---------------------------------------------------------------- drawing

void Gui::drawControl(const Rect& rect, const GuiContent& content, const GuiStyle& style,
                      bool hovered, bool held) {
  // Background, image and text are added back to front. They share one order and depth, so the
  // stable sort leaves them in this sequence.
  const GuiStyleState& state = style.state(hovered, held);
  const Color background = color_ * backgroundColor_;
  if (state.background && style.fitBackground) {
    const Vector2 size = fittedSize(rect, *state.background);
    addTexture(alignedIn(rect, size.x, size.y, TextAlignment::MiddleCenter), state.background,
               {0.0f, 0.0f, 1.0f, 1.0f}, background, true);
  } else if (state.background) {
    // Without fitting, the image is stretched and takes the rectangle as given, so negative sides
    // mirror it. A fill is used only when there is no image, and one with zero alpha adds no
    // command.
    addTexture(rect, state.background, {0.0f, 0.0f, 1.0f, 1.0f}, background, true);
  } else if (state.fill.a > 0.0f) {
    add(DrawCommand::Kind::Rectangle, rect, state.fill * background);
  }
  const Color tint = color_ * contentColor_;
  if (const std::shared_ptr<const Texture>& image = content.image()) {
    const Vector2 size = fittedSize(rect, *image);
    addTexture(alignedIn(rect, size.x, size.y, style.alignment), image, {0.0f, 0.0f, 1.0f, 1.0f},
               tint, true);
  }
  if (!content.text().empty()) {
    DrawCommand& c = add(DrawCommand::Kind::Text, rect, state.textColor * tint);
    c.text = content.text();
    c.fontSize =
        style.fontSizeOn(static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
    c.alignment = style.alignment;
  }
}

void Gui::addTexture(const Rect& rect, const std::shared_ptr<const Texture>& texture, Rect uv,
                     Color color, bool alphaBlend) {
  DrawCommand& c = add(DrawCommand::Kind::Texture, rect, color);
  c.texture = texture;
  c.uv = uv;
  c.alphaBlend = alphaBlend;
}

// The reference points into the list's vector, so the caller must finish filling the command in
// before adding another, which may move them all.
DrawCommand& Gui::add(DrawCommand::Kind kind, const Rect& rect, Color color) {
  DrawCommand& c = drawList_.append();
  c.kind = kind;
  c.rect = rect;
  c.color = color;
  c.transform = matrix_;
  c.order = order_;
  c.depth = depth_;
  return c;
}

}  // namespace engine
