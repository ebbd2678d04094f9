/*
 * Binds the flow's summoning entries to the two effect controls, each built fresh per call.
 */
#include "Screens/Hero/SummonScreens.h"

#include "Flow/FlowScreens.h"
#include "Screens/Hero/DianjiangEffectControl.h"
#include "Screens/Hero/ZhaomuEffectControl.h"

void installSummonScreens(FlowScreens& screens)
{
    screens.presentRecruitedHero = [](int modelId) {
        // control() gives null when the layout cannot be read, and then nothing is shown.
        if (ZhaomuEffectControl* effect = ZhaomuEffectControl::control())
            effect->presentHero(modelId);
    };
    screens.showSummonEffect = [](const std::vector<int>& modelIds) {
        if (DianjiangEffectControl* effect = DianjiangEffectControl::control())
            effect->showEffect(modelIds);
    };
}
