#pragma once

#include <cstdint>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Data/EquipAttribute.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "Player/GameAchievement.h"
#include "Screens/Equipment/EquipReplaceCell.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCMenu;
}

class CharacterAttribute;
class EquipReplaceTableControl;

// Told of the item chosen in the replace list; it sends the change and closes the list.
class EquipReplaceTableControlResponder {
public:
    virtual ~EquipReplaceTableControlResponder() {}
    virtual void onEquipReplaceTableClickReplaceEquip(EquipReplaceTableControl* table, EquipAttribute* chosen) = 0;
};

// The modal list of the owned items of one type (every type for 0) to put on a hero: the
// item the hero wears now first, its button off, then the others strongest first, worn
// ones too. It sends nothing itself; a tap beside the list closes it. It keeps the item
// replaced and the hero by uid: after a reload of the player record, which replaces every
// item and hero object, it fills the rows again, or closes when either is gone or the item
// is no longer the hero's.
class EquipReplaceTableControl : public cc::CCLayer,
                                 public cc::extension::CCTableViewDataSource,
                                 public cc::extension::CCTableViewDelegate,
                                 public cc::extension::CCBSelectorResolver,
                                 public cc::extension::CCBMemberVariableAssigner,
                                 public cc::extension::CCNodeLoaderListener,
                                 public EquipReplaceCellResponder,
                                 public GameAchievementObserver {
public:
    static EquipReplaceTableControl* create();
    static const char* className() { return "EquipReplaceTableControl"; }
    // A new list from "QUV_UIControl_EquipReplaceTable.ccbi"; null, with a log line, when
    // it cannot be read.
    static EquipReplaceTableControl* control();

    ~EquipReplaceTableControl() override;

    void setResponder(EquipReplaceTableControlResponder* responder) { m_Responder = responder; }
    // The hero the item goes to, for a list of an empty slot (a list of a worn item takes
    // the item's wearer); before addEquip.
    void setWearer(CharacterAttribute* hero);
    // Fills the rows, before show(); from then on they follow the account.
    void addEquip(EquipAttribute* current, int type);
    int getNumOfEquip() const { return int(m_Items.size()); }
    // On the running scene, the list loaded.
    void show();

    void onBlankMenuItem(cc::CCObject* sender);
    void onEquipReplaceCellClickReplace(EquipReplaceCell* cell) override;

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject*, const char*) override { return nullptr; }
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    cc::CCSize cellSizeForTable(cc::extension::CCTableView* table) override;
    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cc::extension::CCTableView* table) override;
    void tableCellTouched(cc::extension::CCTableView*, cc::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}
    void gameAchievementUpdated(GameAchievement* account, GameAchievement::AchievementType type) override;

    const std::vector<EquipAttribute*>& getItems() const { return m_Items; }
    cc::extension::CCTableView* getTableView() const { return m_Table; }
    cc::CCMenu* getBlankMenu() const { return m_BlankMenu; }

private:
    // The rows from the account's items as they are now.
    void fillRows();
    // The item replaced and its hero, where the list has them, are still in the account,
    // the item still the hero's.
    bool targetHolds() const;
    // The rows filled again, or the list closed when its target is gone.
    void followAccount(float);

    EquipReplaceTableControlResponder* m_Responder = nullptr;
    // 0 for none: no item or hero takes uid 0.
    uint64_t m_CurrentUid = 0;
    uint64_t m_WearerUid = 0;
    int m_Type = 0;
    // Not retained: children of the list's own tree.
    cc::CCNode* m_TableContainer = nullptr;
    cc::extension::CCTableView* m_Table = nullptr;
    // Of the account state; empty from a change of its items until the frame after.
    std::vector<EquipAttribute*> m_Items;
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::CCMenu* m_PlaceholderMenu = nullptr;
};

typedef ScreenLoader<EquipReplaceTableControl, cc::extension::CCLayerLoader> EquipReplaceTableControlLoader;
