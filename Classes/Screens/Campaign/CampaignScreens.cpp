/*
 * Installs the campaign entries of the flow: building the chapter map for a difficulty and opening
 * a chapter's stage list.
 */
#include "Screens/Campaign/CampaignScreens.h"

#include "Flow/FlowScreens.h"
#include "Screens/Campaign/ChapterMapControl.h"

void installCampaignScreens(FlowScreens& screens)
{
    screens.chapterMapPanel = [](int difficulty) -> TransitionDelegate* {
        ChapterMapControl* map = ChapterMapControl::control();
        // When the layout cannot be read the flow gets null and no difficulty is set.
        if (map)
            map->setSelectDifficulty(difficulty);
        return map;
    };
    screens.showChapterStageTable = [](cc::CCNode*, int chapter, int difficulty) {
        ChapterMapControl::showChapterStageTableControl(chapter, difficulty);
    };
}
