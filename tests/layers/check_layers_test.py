#!/usr/bin/env python3
"""scripts/check-layers on small planted trees: it must name every include that reaches
up or sideways, in either include form, and pass the ones that reach down."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

# Headers every planted tree has, one or more per layer.
BASE = [
    "libs/host/Window.h",
    "libs/engine/ccTypes.h",
    "libs/engine/cocoa/CCArray.h",
    "libs/engine/platform/CCFileUtils.h",
    "libs/engine/base_nodes/CCNode.h",
    "libs/audio/SimpleAudioEngine.h",
    "libs/extensions/Layout.h",
    "Classes/Helper/QuvUtils.h",
    "Classes/Data/GameLevel.h",
    "Classes/Network/NetworkTask.h",
    "Classes/Player/GameDataManager.h",
    "Classes/Battle/GameScene.h",
    "Classes/Flow/GameLogicHandler.h",
    "Classes/UI/AlertControl.h",
    "Classes/Screens/Hero/HeroTeamControl.h",
    "app/AppController.h",
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path in BASE:
            files.setdefault(path, "")
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        result = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return result.returncode, result.stdout


class CheckLayers(unittest.TestCase):
    def test_includes_that_reach_down_pass(self):
        code, out = run({
            "libs/engine/base_nodes/CCNode.cpp":
                '#include "base_nodes/CCNode.h"\n#include "cocoa/CCArray.h"\n#include "host/Window.h"\n'
                '#include <vector>\n#include <zlib.h>\n',
            "libs/engine/cocoa/CCArray.cpp": '#include "CCArray.h"\n#include "ccTypes.h"\n',
            # The object model's file factories take resource names.
            "libs/engine/cocoa/CCDictionary.cpp": '#include "platform/CCFileUtils.h"\n',
            "Classes/Data/GameLevel.cpp": '#include "Data/GameLevel.h"\n#include "SimpleAudioEngine.h"\n'
                                          '#include "base_nodes/CCNode.h"\n#include "Helper/QuvUtils.h"\n',
            "Classes/Player/GameDataManager.cpp": '#include "Network/NetworkTask.h"\n#include "Data/GameLevel.h"\n',
            "Classes/Battle/GameScene.cpp": '#include "Player/GameDataManager.h"\n#include "GameScene.h"\n',
            # The flow calls the UI kit; screens call the flow, the kit and each other.
            "Classes/Flow/GameLogicHandler.cpp": '#include "UI/AlertControl.h"\n',
            "Classes/Screens/Hero/HeroTeamControl.cpp": '#include "Flow/GameLogicHandler.h"\n#include "Battle/GameScene.h"\n'
                                                        '#include "UI/AlertControl.h"\n#include "Screens/Campaign/Map.h"\n',
            "Classes/Screens/Campaign/Map.h": "",
            # The application names every screen.
            "app/AppController.cpp": '#include "Flow/GameLogicHandler.h"\n#include "Screens/Hero/HeroTeamControl.h"\n',
        })
        self.assertEqual(code, 0, out)

    def test_includes_that_reach_up_or_aside_are_named(self):
        cases = [
            ("libs/engine/cocoa/CCArray.cpp", '#include "base_nodes/CCNode.h"\n'),
            ("libs/engine/cocoa/CCArray.cpp", "#include <base_nodes/CCNode.h>\n"),
            ("libs/engine/cocoa/CCArray.cpp", '#  include   "../platform/CCFileUtils.h"\n'),
            ("libs/engine/support/ccLog.cpp", '#include "platform/CCFileUtils.h"\n'),
            ("libs/engine/platform/CCImage.cpp", "#include <base_nodes/CCNode.h>\n"),
            ("libs/audio/SimpleAudioEngine.cpp", '#include "../extensions/Layout.h"\n'),
            ("libs/engine/base_nodes/CCNode.cpp", '#include "../../Classes/Data/GameLevel.h"\n'),
            ("libs/host/Window.cpp", '#include "engine/ccTypes.h"\n'),
            ("libs/engine/ccTypes.cpp", '#include "engine/ccTypes.h"\n'),
            # The game's own layers: helpers, data, network, player, battle, UI, flow, screens.
            ("Classes/Helper/QuvUtils.cpp", '#include "Network/NetworkTask.h"\n'),
            ("Classes/Data/GameLevel.cpp", '#include "Player/GameDataManager.h"\n'),
            ("Classes/Data/GameLevel.cpp", '#include "../Battle/GameScene.h"\n'),
            ("Classes/Network/NetworkTask.cpp", '#include "Player/GameDataManager.h"\n'),
            ("Classes/Player/GameDataManager.cpp", '#include <Battle/GameScene.h>\n'),
            ("Classes/Battle/GameScene.cpp", '#include "Flow/GameLogicHandler.h"\n'),
            ("Classes/Battle/GameScene.cpp", '#include "UI/AlertControl.h"\n'),
            ("libs/extensions/Layout.cpp", '#include "../../Classes/Data/GameLevel.h"\n'),
            # The UI kit is below the flow and the screens; the flow reaches screens only
            # through its registry.
            ("Classes/UI/AlertControl.cpp", '#include "Screens/Hero/HeroTeamControl.h"\n'),
            ("Classes/UI/AlertControl.cpp", '#include "Flow/GameLogicHandler.h"\n'),
            ("Classes/Flow/GameLogicHandler.cpp", '#include "Screens/Hero/HeroTeamControl.h"\n'),
            ("Classes/Flow/GameLogicHandler.cpp", '#include "../../app/AppController.h"\n'),
        ]
        for path, text in cases:
            with self.subTest(path=path, include=text.strip()):
                code, out = run({path: text})
                self.assertEqual(code, 1, out)
                self.assertTrue(out.startswith(path), out)


if __name__ == "__main__":
    unittest.main()
