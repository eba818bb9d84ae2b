/*
 * Turns a tap on a rectangle into a call of a named operation on another object's behaviour. The
 * binding is kept as names and resolved by receiver() at each use; checkBinding() and click()
 * share that lookup, so both choose by the same rule. guiPass() draws and hit-tests through the
 * world's Gui, and calls click() in the pass where the Gui reports the finger's release.
 */
#include "engine/gui/Button.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/gui/Gui.h"
#include "engine/gui/UiCanvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Initialised for the side effect of registering the type; nothing reads the value.
const bool kRegistered = registerComponent<Button>();

}  // namespace

void Button::describe(ComponentTypeBuilder<Button>& t) {
  t.name("Button")
      .field("rect", &Button::rect)
      .field("anchor", &Button::anchor, uiAnchorNames())
      .field("text", &Button::text)
      .field("skin", &Button::skin)
      .field("style", &Button::style)
      .field("target", &Button::target)
      .field("targetType", &Button::targetType)
      .field("operation", &Button::operation)
      .field("argument", &Button::argument, {"None", "Int", "String"})
      .field("intArgument", &Button::intArgument)
      .field("stringArgument", &Button::stringArgument)
      .operation("click", &Button::click)
      .check(&Button::checkBinding);
}

// The first match in component order wins. With a targetType only the type's name is compared, so
// the behaviour returned may lack the operation; checkBinding() tests for that separately.
Behaviour* Button::receiver() const {
  for (const auto& c : target->components()) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b != nullptr && (targetType.empty() ? b->type().findOperation(operation) != nullptr
                                            : b->typeName() == targetType)) {
      return b;
    }
  }
  return nullptr;
}

void Button::checkBinding() const {
  if (!style.empty()) {
    if (!skin) {
      throw std::runtime_error("a button's \"style\" needs the \"skin\" that has it");
    }
    skin->style(style);  // throws for a style the skin does not have
  }
  if (target.empty()) {
    throw std::runtime_error("a button needs a \"target\" object");
  }
  const Behaviour* b = receiver();
  if (b == nullptr) {
    throw std::runtime_error(targetType.empty() ? "no behaviour of the target has an operation \"" +
                                                      operation + "\""
                                                : "the target has no " + targetType);
  }
  const ComponentType::Operation* op = b->type().findOperation(operation);
  if (op == nullptr) {
    throw std::runtime_error(b->typeName() + " has no operation \"" + operation + "\"");
  }
  // The operation's variant must hold the callable that matches `argument`, because click() picks
  // its invoke() overload from `argument` alone.
  const bool fits =
      (argument == Argument::None && std::holds_alternative<ComponentType::Action>(op->call)) ||
      (argument == Argument::Int && std::holds_alternative<ComponentType::IntAction>(op->call)) ||
      (argument == Argument::String &&
       std::holds_alternative<ComponentType::StringAction>(op->call));
  if (!fits) {
    throw std::runtime_error(b->typeName() + "." + operation +
                             " takes another kind of argument than the button gives");
  }
}

Rect Button::screenRect() const {
  return UiCanvas::placeOnScreen(object(), rect, anchor);
}

void Button::guiPass() {
  Gui& gui = Gui::of(world());
  // Must come before the style lookup, which reads the skin just set here.
  gui.setSkin(skin);
  // A copy of the style, its text sized as the canvas sizes the button.
  GuiStyle look = style.empty() ? gui.skin().button() : gui.skin().style(style);
  const float scale = UiCanvas::scaleOnScreen(object());
  // A size of 20 at scale 1.5 becomes 30. A style with no size of its own starts from the default
  // size, and the result is kept at 1 or more because 0 counts as no size given.
  if (scale != 1.0f) {
    const int size = look.fontSize > 0 ? look.fontSize : GuiStyle::kDefaultFontSize;
    look.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
  }
  if (gui.button(screenRect(), GuiContent(text), look)) {
    click();
  }
}

void Button::click() {
  // Looked up again for each click, so a behaviour that has gone since the check gives
  // MissingReference instead of a stale pointer.
  Behaviour* b = receiver();
  if (b == nullptr) {
    throw MissingReference("the target has no behaviour with " + operation);
  }
  switch (argument) {
    case Argument::None:
      b->invoke(operation);
      break;
    case Argument::Int:
      b->invoke(operation, intArgument);
      break;
    case Argument::String:
      b->invoke(operation, stringArgument);
      break;
  }
}

}  // namespace engine
