#pragma once

// The layouts of the UI kit's tests, written with the layout writer over one sheet of
// plain-coloured frames drawn here ("ui.plist"). Positions are in design points.

#include <string>

#include "LayoutWriter.h"
#include "UITestSupport.h"

namespace uitest {

namespace lw = layoutwriter;

const Pixel kGrey{128, 128, 128, 255};

// The frames the layouts name.
inline std::vector<FrameArt> layoutFrames()
{
    return {{"item.png", 60, 30, kWhite},   {"confirm.png", 60, 30, kGreen}, {"cancel.png", 60, 30, kRed},
            {"body.png", 200, 40, kGrey},   {"arrow.png", 20, 30, kBlue},    {"circle.png", 8, 8, kWhite},
            {"hintbg.png", 100, 20, kGrey}, {"clickme.png", 16, 16, kRed},   {"button.png", 40, 40, kBlue}};
}

inline lw::Property frameOf(const char* property, const char* frame) { return lw::spriteFrame(property, "ui.plist", frame); }

inline lw::Node at(lw::Node node, float x, float y)
{
    node.with(lw::position("position", x, y));
    return node;
}

inline lw::Node label(const char* member, float x, float y)
{
    return at(lw::Node("CCLabelTTF"), x, y)
        .with(lw::fontTTF("fontName", "Helvetica"))
        .with(lw::floatScale("fontSize", 20))
        .with(lw::text("string", ""))
        .member(lw::kDocumentRoot, member);
}

inline lw::Node sprite(const char* frame, float x, float y)
{
    return at(lw::Node("CCSprite"), x, y).with(frameOf("displayFrame", frame));
}

inline lw::Node menuItem(const char* className, const char* member, const char* selector, float x, float y)
{
    lw::Node item = at(lw::Node(className), x, y).with(frameOf("normalSpriteFrame", "item.png"));
    if (selector)
        item.with(lw::block("block", selector, lw::kDocumentRoot));
    if (member)
        item.member(lw::kDocumentRoot, member);
    return item;
}

inline lw::Node menu(const char* className = "CCMenu") { return at(lw::Node(className), 0, 0); }

inline std::string layout(const lw::Node& root)
{
    lw::Document document;
    document.root = root;
    return lw::write(document);
}

// The alert: a label, and a menu with a confirm item at (220, 400) and a cancel item at
// (420, 400); the button faces come from their own layouts.
inline lw::Node alertLayout()
{
    return lw::Node("AlertControl")
        .withChild(label("m_AlertLabel", 320, 520))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_Menu")
                       .withChild(menuItem("CCMenuItemImage", "m_ConfirmMenuItem", "onConfirm:", 220, 400))
                       .withChild(menuItem("CCMenuItemImage", "m_CancelMenuItem", "onCancel:", 420, 400)));
}

// The hint: a 200 x 40 body and its label.
inline lw::Node hintLayout()
{
    return lw::Node("HintControl")
        .withChild(sprite("body.png", 320, 100).member(lw::kDocumentRoot, "m_HintBody"))
        .withChild(label("m_HintLabel", 320, 640));
}

// The circles of the busy indicator: four, tagged 0 to 3, on the corners of a square.
inline lw::Node loadingEffectLayout()
{
    lw::Node circles = at(lw::Node("CCNode"), 0, 0).member(lw::kDocumentRoot, "m_CirclesContainer");
    const float places[4][2] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    for (int tag = 0; tag < 4; ++tag)
        circles.withChild(sprite("circle.png", places[tag][0], places[tag][1]).with(lw::integer("tag", tag)));
    return lw::Node("LoadingEffectControl").withChild(circles);
}

// The indicator: a label and the circles embedded from their own file.
inline lw::Node indicatorLayout()
{
    return lw::Node("IndicatorControl")
        .withChild(label("m_IndicatorLabel", 320, 400))
        .withChild(at(lw::Node("CCBFile"), 310, 470)
                       .with(lw::ccbFile("ccbFile", "QUV_UIControl_LoadingEffect.ccbi"))
                       .member(lw::kDocumentRoot, "m_LoadingEffect"));
}

// The spotlight: an arrow 20 x 30, a hint group at x 320 with its 100 x 20 background.
inline lw::Node spotLightLayout()
{
    return lw::Node("GuideSpotLightControl")
        .withChild(sprite("arrow.png", 0, 0).with(lw::integer("tag", 5)).member(lw::kDocumentRoot, "m_ArrowSprite"))
        .withChild(at(lw::Node("CCNode"), 320, 0)
                       .with(lw::size("contentSize", 100, 20))
                       .member(lw::kDocumentRoot, "m_HintNode")
                       .withChild(sprite("hintbg.png", 50, 10).member(lw::kDocumentRoot, "m_HintSprite"))
                       .withChild(label("m_HintLabel", 50, 10)));
}

// The tip: a dimming layer, the text, a click-me mark and its button at (320, 300).
inline lw::Node tipLayout()
{
    return lw::Node("GuideTipControl")
        .withChild(lw::Node("CCLayerColor")
                       .with(lw::color3("color", 0, 0, 0))
                       .with(lw::byteValue("opacity", 255))
                       .member(lw::kDocumentRoot, "m_BackgroundLayer"))
        .withChild(label("m_GuideLabel", 320, 500))
        .withChild(sprite("clickme.png", 360, 300).member(lw::kDocumentRoot, "m_ClickMeSprite"))
        .withChild(menu().withChild(menuItem("CCMenuItemImage", "m_ClickMenuItem", "onMenuItem:", 320, 300)));
}

// Writes the sheet and every overlay's layout, with the button faces the alert asks for.
inline void writeOverlayLayouts(const testsupport::TempFolders& folders)
{
    writeSheet(folders, "ui.plist", layoutFrames());
    folders.writeResource("QUV_UIControl_Alert.ccbi", layout(alertLayout()));
    folders.writeResource("QUV_Sprite_NormalButtonConfirm.ccbi", layout(sprite("confirm.png", 0, 0)));
    folders.writeResource("QUV_Sprite_NormalButtonCancel.ccbi", layout(sprite("cancel.png", 0, 0)));
    folders.writeResource("QUV_UIControl_Hint.ccbi", layout(hintLayout()));
    folders.writeResource("QUV_UIControl_LoadingEffect.ccbi", layout(loadingEffectLayout()));
    folders.writeResource("QUV_UIControl_Indicator.ccbi", layout(indicatorLayout()));
    folders.writeResource("QUV_UIControl_GuideSpotLight.ccbi", layout(spotLightLayout()));
    folders.writeResource("QUV_UIControl_GuideTip.ccbi", layout(tipLayout()));
}

} // namespace uitest
