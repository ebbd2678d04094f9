#pragma once

#include "CCBReader/CCNodeLoaderListener.h"
#include "menu_nodes/CCMenuItem.h"

// The game's image button: pressing shrinks it to 0.9 and plays the button sound;
// releasing grows it back, and its action fires when the grow-back has finished.
class MenuItemButton : public cc::CCMenuItemImage, public cc::extension::CCNodeLoaderListener {
public:
    static MenuItemButton* create();
    static const char* className() { return "MenuItemButton"; }

    void onEnter() override;
    // With zoom off the target is called at once; with zoom on after the grow-back.
    void activate() override;
    void selected() override;
    void unselected() override;
    // Each image is centred on the item, so it scales about the button's centre.
    void setNormalImage(cc::CCNode* image) override;
    void setSelectedImage(cc::CCNode* image) override;
    void setDisabledImage(cc::CCNode* image) override;

    void setShouldZoomWhenSelected(bool zoom) { m_ShouldZoomWhenSelected = zoom; }
    bool shouldZoomWhenSelected() const { return m_ShouldZoomWhenSelected; }

    void unselectedAnimationDidFinished();

    // Nothing to complete after loading.
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

private:
    void centreImage(cc::CCNode* image);

    bool m_ActivatePending = false;
    bool m_ShouldZoomWhenSelected = true;
};
