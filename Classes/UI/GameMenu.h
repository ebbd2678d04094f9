#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

// A full-screen menu: the one type the scene manager shows in its menu layer.
class GameMenu : public cc::CCLayer {
public:
    static GameMenu* create();
};
