#pragma once

#include <cstdint>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCMenu;
class CCMenuItemImage;
namespace extension {
class CCScrollView;
}
}

// The kinds of a gift's entries.
enum LipinType { kLipinHero = 0, kLipinSoul = 1, kLipinEquip = 2, kLipinPiece = 3, kLipinPills = 4, kLipinCopper = 5,
                 kLipinIngots = 6 };

// One entry of a gift: a hero or equipment model (0 for currencies) and how many.
struct LipinModel {
    LipinType type = kLipinHero;
    unsigned int id = 0;
    unsigned long long amount = 0;
};

// What a gift code gave, in the order added.
struct LipinJiangliModel {
    std::vector<LipinModel> entries;
    void addLinpin(LipinType type, unsigned int id, unsigned long long amount) { entries.push_back({type, id, amount}); }
};

// The popup listing what a redeemed gift code gave, four to a row.
class LipinJiangliControl : public cc::CCNode,
                            public cc::extension::CCBSelectorResolver,
                            public cc::extension::CCBMemberVariableAssigner,
                            public cc::extension::CCNodeLoaderListener {
public:
    static LipinJiangliControl* create();
    static const char* className() { return "LipinJiangliControl"; }
    // "QUV_UIControl_LipinJiangli.ccbi"; null, with a log line, when it cannot be read.
    static LipinJiangliControl* control();

    // Adds the popup to the main scene.
    void show();
    void updateJiangli(const LipinJiangliModel& model);
    void onConfirm(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCNode* getContainer() const { return m_JiangliContainer; }
    cc::extension::CCScrollView* getScrollView() const { return m_ScrollView; }
    cc::CCMenu* getBlankMenu() const { return m_BlankMenu; }

private:
    LayoutMembers m_Members;
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::CCNode* m_JiangliContainer = nullptr;
    cc::CCMenuItemImage* m_ConfirmMenuItem = nullptr;
    cc::extension::CCScrollView* m_ScrollView = nullptr;
};

typedef ScreenLoader<LipinJiangliControl, cc::extension::CCNodeLoader> LipinJiangliControlLoader;
