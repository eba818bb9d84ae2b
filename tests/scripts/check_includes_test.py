#!/usr/bin/env python3
"""scripts/check-includes on small trees made for each case: every kind of include against the
layers is reported with its file, line and rule, and includes that follow the layers pass."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check-includes")

# Headers that the cases include; every case's tree has them.
HEADERS = [
    "engine/core/Log.h",
    "engine/math/Vector3.h",
    "engine/store/Store.h",
    "engine/assets/Texture.h",
    "engine/scene/World.h",
    "engine/scene/internal/CloneMap.h",
    "engine/physics/Physics.h",
    "engine/physics/internal/CollisionScene.h",
    "engine/animation/Animation.h",
    "engine/gui/Gui.h",
    "engine/controls/Joystick.h",
    "engine/render/Camera.h",
    "engine/content/ContentLoader.h",
    "platform/headless/HeadlessRunner.h",
    "platform/desktop/DesktopInput.h",
    "platform/shared/FrameLoop.h",
    "state/Globals.h",
    "player/Archer.h",
    "wildlife/Deer.h",
    "startup/Splash.h",
    "combat/FireButton.h",
    "ads/Interstitial.h",
    "level/LevelManager.h",
    "menus/MainMenu.h",
    "apps/stagbow/Program.h",
    "tests/support/EngineFixture.h",
]

LAYER_RULE = "inside engine/ a layer never includes a layer above or beside it"

# (case, file, its text, line of the include reported, rule reported)
BROKEN = [
    ("a lower layer includes a higher one", "engine/scene/World.cpp",
     '#include "engine/scene/World.h"\n#include "engine/gui/Gui.h"\n', 2, LAYER_RULE),
    ("a layer includes a sibling", "engine/physics/Physics.cpp",
     '#include "engine/animation/Animation.h"\n', 1, LAYER_RULE),
    ("store includes assets, its sibling", "engine/store/Store.cpp",
     '#include "engine/assets/Texture.h"\n', 1, LAYER_RULE),
    ("scene includes the touch controls above it", "engine/scene/Input.cpp",
     '#include "engine/controls/Joystick.h"\n', 1, LAYER_RULE),
    ("a path relative to the file climbs into a higher layer", "engine/math/Vector3.cpp",
     '\n\n#include "../render/Camera.h"\n', 3, LAYER_RULE),
    ("an angled include", "engine/core/Log.cpp", "#include <engine/math/Vector3.h>\n", 1,
     LAYER_RULE),
    ("the engine includes a game folder", "engine/core/Log.cpp", '#include "state/Globals.h"\n',
     1, "the engine never includes game folders"),
    ("the engine includes a platform", "engine/content/ContentLoader.cpp",
     '#include "platform/headless/HeadlessRunner.h"\n', 1, "the engine never includes platform/"),
    ("the engine includes a program", "engine/render/Camera.cpp",
     '#include "apps/stagbow/Program.h"\n', 1, "the engine never includes apps/"),
    ("a layer includes the internals of a sibling", "engine/gui/Gui.cpp",
     '#include "engine/physics/internal/CollisionScene.h"\n', 1,
     "engine/physics/internal/ is for engine/physics and the engine layers above it"),
    ("a game folder includes a platform", "player/Archer.cpp",
     '#include "platform/headless/HeadlessRunner.h"\n', 1, "game folders never include platform/"),
    ("a game folder includes engine internals", "combat/FireButton.cpp",
     '#include "engine/physics/internal/CollisionScene.h"\n', 1,
     "game folders never include engine/*/internal/ headers"),
    ("state includes a folder above it", "state/Globals.cpp", '#include "player/Archer.h"\n', 1,
     "state may include only the engine"),
    ("player includes wildlife, its sibling", "player/Archer.cpp",
     '#include "wildlife/Deer.h"\n', 1, "player may include only state, the engine"),
    ("combat includes level, above it", "combat/FireButton.cpp",
     '#include "level/LevelManager.h"\n', 1,
     "combat may include only player, state, wildlife, the engine"),
    ("ads includes menus", "ads/Interstitial.cpp", '#include "menus/MainMenu.h"\n', 1,
     "ads may include only startup, state, the engine"),
    ("a game folder includes test code", "level/LevelManager.cpp",
     '#include "tests/support/EngineFixture.h"\n', 1, "level may include only"),
    ("a platform includes a game folder", "platform/headless/HeadlessRunner.cpp",
     '#include "level/LevelManager.h"\n', 1, "platform/ never includes game folders"),
    ("a platform includes engine internals", "platform/headless/HeadlessRunner.cpp",
     '#include "engine/scene/internal/CloneMap.h"\n', 1,
     "platform/ never includes engine/*/internal/ headers"),
    ("the page includes the desktop's code", "platform/web/WebPage.cpp",
     '#include "platform/desktop/DesktopInput.h"\n', 1,
     "platform/web may include only platform/shared, the engine"),
    ("what platforms share includes a platform", "platform/shared/FrameLoop.cpp",
     '#include "platform/headless/HeadlessRunner.h"\n', 1,
     "platform/shared may include only the engine"),
    ("a file directly in platform/", "platform/Window.cpp", '#include "engine/core/Log.h"\n', 1,
     "platform files live in a platform's folder"),
    ("a file in an engine folder the table lacks", "engine/net/Socket.cpp",
     '#include "engine/core/Log.h"\n', 1,
     "engine/net is not in the layer table of scripts/check-includes"),
    ("a file directly in engine/", "engine/World.cpp", '#include "engine/core/Log.h"\n', 1,
     "engine files live in a layer folder"),
    ("an include of an engine folder the table lacks", "engine/content/Net.cpp",
     '#include "engine/net/Socket.h"\n', 1,
     "engine/net is not in the layer table of scripts/check-includes"),
]

# Includes that follow the layers, all in one tree.
CLEAN = {
    "engine/core/Log.cpp": '#include "engine/core/Log.h"\n#include <string>\n#include "Log.h"\n',
    "engine/store/Store.cpp": '#include "engine/math/Vector3.h"\n#include <sqlite3.h>\n',
    "engine/scene/World.cpp": '#include "engine/scene/internal/CloneMap.h"\n'
                              '#include "engine/store/Store.h"\n#include "engine/assets/Texture.h"\n',
    "engine/controls/Joystick.cpp": '#include "engine/gui/Gui.h"\n#include "engine/scene/World.h"\n',
    "engine/render/Camera.cpp": '#include "engine/physics/internal/CollisionScene.h"\n'
                                '#include "engine/controls/Joystick.h"\n',
    "engine/content/ContentLoader.cpp": '#include "engine/render/Camera.h"\n'
                                        '#include "engine/animation/Animation.h"\n'
                                        '#include "engine/core/Log.h"\n#include "../scene/World.h"\n',
    "platform/headless/HeadlessRunner.cpp": '#include "engine/content/ContentLoader.h"\n'
                                            '#include "platform/shared/FrameLoop.h"\n',
    "state/Globals.cpp": '#include "engine/render/Camera.h"\n',
    "menus/MainMenu.cpp": '#include "level/LevelManager.h"\n#include "combat/FireButton.h"\n'
                          '#include "state/Globals.h"\n#include "engine/gui/Gui.h"\n',
    "ads/Interstitial.cpp": '#include "startup/Splash.h"\n',
    "apps/stagbow/Program.cpp": '#include "platform/headless/HeadlessRunner.h"\n'
                                '#include "menus/MainMenu.h"\n',
    "tests/engine/WorldTest.cpp": '#include "support/EngineFixture.h"\n'
                                  '#include "engine/physics/internal/CollisionScene.h"\n'
                                  '#include "platform/headless/HeadlessRunner.h"\n'
                                  '#include <gtest/gtest.h>\n',
    "bench/WorldBench.cpp": '#include "engine/scene/internal/CloneMap.h"\n#include "level/LevelManager.h"\n',
}


def make_tree(root, files):
    for path in HEADERS:
        write(root, path, "#pragma once\n")
    for path, text in files.items():
        write(root, path, text)


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def run(root):
    return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


class CheckIncludesTest(unittest.TestCase):
    def test_each_broken_rule_is_reported_with_file_line_and_rule(self):
        for case, path, text, line, rule in BROKEN:
            with self.subTest(case), tempfile.TemporaryDirectory() as root:
                make_tree(root, {path: text})
                result = run(root)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                lines = result.stdout.splitlines()
                self.assertEqual(len(lines), 1, result.stdout)
                self.assertTrue(lines[0].startswith(f"{path}:{line}: "), lines[0])
                self.assertIn(rule, lines[0])

    def test_includes_that_follow_the_layers_pass(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, CLEAN)
            result = run(root)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertEqual(result.stdout, "")

    def test_every_break_in_a_tree_is_reported(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, dict(CLEAN, **{path: text for _, path, text, _, _ in BROKEN[:3]}))
            result = run(root)
            self.assertEqual(result.returncode, 1)
            reported = sorted(line.split(":")[0] for line in result.stdout.splitlines())
            self.assertEqual(reported, sorted(path for _, path, _, _, _ in BROKEN[:3]))


if __name__ == "__main__":
    unittest.main()
