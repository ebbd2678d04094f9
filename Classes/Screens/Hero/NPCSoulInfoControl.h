/*
 * Declares a ranking-style table row that the layout reader builds from a layout file. control()
 * reads the layout, and the reader calls the three CCB callbacks. onAssignCCBMemberVariable hands
 * named nodes to the member pointers, onResolveCCBCCMenuItemSelector routes menu selectors to
 * onZhaomu and onCheckItem, and onNodeLoaded runs once the tree is built. updateSoulInfo then
 * fills the row from one NPCSoulInfoModel. The getters expose the bound nodes and the shown model
 * id.
 */
#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}

class CardSmallControl;
class NPCSoulInfoModel;
class SunMoonStarControl;

// A soul row of the roster: the hero model's card with the soul mark, its souls against
// what recruiting takes, and the recruit button or how many souls are missing.
class NPCSoulInfoControl : public cc::extension::CCTableViewCell,
                           public cc::extension::CCBSelectorResolver,
                           public cc::extension::CCBMemberVariableAssigner,
                           public cc::extension::CCNodeLoaderListener {
public:
    static NPCSoulInfoControl* create();
    static const char* className() { return "NPCSoulInfoControl"; }
    // "QUV_UIControl_NPCSoulInfo.ccbi"; null, with a log line, when it cannot be read.
    static NPCSoulInfoControl* control();

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    // Resolves no control selectors, so the layout can attach no CCControl handlers to this row.
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    void updateSoulInfo(const NPCSoulInfoModel& model);
    void onZhaomu(cc::CCObject* item);
    void onCheckItem(cc::CCObject* item);

    unsigned int getModelId() const { return m_ModelId; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCLabelTTF* getOwnedLabel() const { return m_OwnedLabel; }
    cc::CCLabelTTF* getHintLabel() const { return m_HintLabel; }
    cc::CCLabelTTF* getHintNumLabel() const { return m_HintNumLabel; }
    cc::CCMenuItemImage* getZhaomuMenuItem() const { return m_ZhaomuMenuItem; }
    CardSmallControl* getAvatar() const { return m_Avatar; }

private:
    // 0 until a model has been shown.
    unsigned int m_ModelId = 0;
    // Not retained: children of the row's own tree.
    cc::CCMenuItemImage* m_AvatarMenuItem = nullptr;
    cc::CCMenuItemImage* m_ZhaomuMenuItem = nullptr;
    cc::CCSprite* m_TypeIcon = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCLabelTTF* m_OwnedLabel = nullptr;
    cc::CCLabelTTF* m_HintLabel = nullptr;
    cc::CCLabelTTF* m_HintNumLabel = nullptr;
    cc::CCNode* m_StarPlaceholder = nullptr;
    SunMoonStarControl* m_StarControl = nullptr;
    CardSmallControl* m_Avatar = nullptr;
};

// The loader type that pairs this class with a plain node loader for the layout reader.
typedef ScreenLoader<NPCSoulInfoControl, cc::extension::CCNodeLoader> NPCSoulInfoControlLoader;
