/*
 * Copies the screen's size once; later resizes leave SW and SH unchanged.
 */
#include "state/ScreenSizeAtStart.h"

#include "engine/scene/Screen.h"

ScreenSizeAtStart::ScreenSizeAtStart(const engine::Screen& screen)
    : SW(static_cast<float>(screen.width())), SH(static_cast<float>(screen.height())) {}
