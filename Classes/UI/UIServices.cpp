#include "UI/UIServices.h"

#include "Player/GameDataManager.h"
#include "Player/GameMessageManager.h"
#include "UI/AlertControl.h"
#include "UI/SceneManager.h"

void UIServices::install()
{
    GameMessageManager::sharedManager()->setAlertPresenter(AlertControl::presenter());
    GameDataManager::sharedManager()->setBackgroundMusicPlayer(SceneManager::sharedManager());
}
