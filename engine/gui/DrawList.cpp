/*
 * Orders the draw commands of a repaint and writes them out as text for reading or comparing.
 * sort() must run before dump() for the text to show draw order, since dump() walks the list as it
 * stands. The helpers above line() shorten numbers and escape text, and line() joins them into one
 * command's line.
 */
#include "engine/gui/DrawList.h"

#include <algorithm>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

// Up to three decimals without trailing zeros: 512, 137.8, 0.333.
std::string number(float value) {
  std::string s = MathUtil::formatFixed(value, 3);
  // With three decimals written, "137.800" becomes "137.8" and "512.000" becomes "512.", whose
  // point is dropped next. The point stops the trimming, so "100.000" keeps the zeros of 100.
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') {
    s.pop_back();
  }
  return s;
}

std::string numbers(std::initializer_list<float> values) {
  std::string s = "(";
  for (float v : values) {
    // More than the opening parenthesis means that a value is already there, so a comma is due.
    if (s.size() > 1) {
      s += ", ";
    }
    s += number(v);
  }
  return s + ')';
}

// Keeps a command on one line whatever its text holds.
std::string quoted(const std::string& text) {
  std::string s = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        s += "\\\"";
        break;
      // Doubled so that a backslash followed by an n in the text reads differently from an escaped
      // line break.
      case '\\':
        s += "\\\\";
        break;
      case '\n':
        s += "\\n";
        break;
      default:
        s += c;
    }
  }
  return s + '"';
}

std::string line(const DrawCommand& c) {
  std::string s = c.retained ? "ui" : "gui " + std::to_string(c.depth);
  switch (c.kind) {
    case DrawCommand::Kind::Texture:
      // A command without a texture prints an empty name.
      s += " texture " + quoted(c.texture ? c.texture->name() : std::string());
      break;
    case DrawCommand::Kind::Rectangle:
      s += " rectangle";
      break;
    case DrawCommand::Kind::Text:
      s += " text " + quoted(c.text);
      break;
  }
  s += " rect " + numbers({c.rect.x, c.rect.y, c.rect.width, c.rect.height});
  if (c.kind == DrawCommand::Kind::Text) {
    s += " size " + std::to_string(c.fontSize) + " align ";
    s += textAlignmentName(c.alignment);
  }
  s += " color " + numbers({c.color.r, c.color.g, c.color.b, c.color.a});
  if (c.kind == DrawCommand::Kind::Texture) {
    if (c.uv != Rect{0.0f, 0.0f, 1.0f, 1.0f}) {
      s += " uv " + numbers({c.uv.x, c.uv.y, c.uv.width, c.uv.height});
    }
    if (!c.alphaBlend) {
      s += " opaque";
    }
  }
  if (!c.transform.isIdentity()) {
    const Affine2D& m = c.transform;
    s += " transform [" + number(m.m00) + ' ' + number(m.m01) + ' ' + number(m.m02) + "; " +
         number(m.m10) + ' ' + number(m.m11) + ' ' + number(m.m12) + ']';
  }
  if (c.order != 0) {
    s += " order " + std::to_string(c.order);
  }
  return s;
}

}  // namespace

void DrawList::add(DrawCommand command) {
  commands_.push_back(std::move(command));
}

void DrawList::sort() {
  auto before = [](const DrawCommand& a, const DrawCommand& b) {
    if (a.order != b.order) {
      return a.order < b.order;
    }
    if (a.retained != b.retained) {
      return a.retained;
    }
    // False both ways for two retained commands, which makes them equal whatever their depth.
    // Within one order, a retained command and immediate ones of depths 5 and 1 are drawn in just
    // that sequence.
    return !a.retained && a.depth > b.depth;
  };
  // A stable sort leaves an ordered list as it is; most frames' lists come ordered, and moving
  // each command (its text and texture) costs far more than looking.
  if (!std::is_sorted(commands_.begin(), commands_.end(), before)) {
    // Has to be stable: equal commands rely on the order of the calls, such as a control's
    // background before its text.
    std::stable_sort(commands_.begin(), commands_.end(), before);
  }
}

std::string DrawList::dump() const {
  std::string out;
  for (const DrawCommand& c : commands_) {
    out += line(c);
    out += '\n';
  }
  return out;
}

}  // namespace engine
