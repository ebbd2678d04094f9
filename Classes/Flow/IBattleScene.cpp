#include "Flow/IBattleScene.h"

namespace {

IBattleScene* s_Current = nullptr;

} // namespace

IBattleScene* IBattleScene::current() { return s_Current; }

void IBattleScene::setCurrent(IBattleScene* scene) { s_Current = scene; }
