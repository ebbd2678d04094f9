// The resource manager's registration of the layout classes every screen may contain;
// it lives with those classes so that the game data includes nothing of the UI kit.

#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Data/ResourceManage.h"
#include "UI/BadgeControl.h"
#include "UI/CardLargeControl.h"
#include "UI/CardSmallControl.h"
#include "UI/GameNodeLoaders.h"

void ResourceManage::registerCCBNodes()
{
    cc::extension::CCNodeLoaderLibrary* library = getDefaultLibrary();
    library->registerCCNodeLoader(MenuItemButton::className(), MenuItemButtonLoader::loader());
    library->registerCCNodeLoader(BadgeControl::className(), BadgeControlLoader::loader());
    library->registerCCNodeLoader(CardSmallControl::className(), CardSmallControlLoader::loader());
    library->registerCCNodeLoader(CardLargeControl::className(), CardLargeControlLoader::loader());
    library->registerCCNodeLoader(SingleTouchMenu::className(), SingleTouchMenuLoader::loader());
    library->registerCCNodeLoader(LowHandlePriorityMenu::className(), LowHandlePriorityMenuLoader::loader());
}
