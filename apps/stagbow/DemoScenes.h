#pragma once

#include "engine/BuildList.h"

// A two-scene build made in code, so the program runs before content files exist: a start
// scene that moves on to a menu scene after 3 s, as the real start scene does when online.
engine::BuildList demoBuildList();
