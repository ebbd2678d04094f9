/*
 * Reads a node's properties from a layout stream and applies them to the node, while the
 * type-specific loaders override the handlers. parseProperties reads two counts and then, for each
 * entry, its type, name and platform; it picks the node that receives the entry and passes it to
 * parseProperty. parseProperty calls the matching parsePropType step and then the matching
 * onHandlePropType handler. The parse step reads the value and, for some types, also sets it on
 * the node or records an animation base value. The node-level handlers set built-in properties,
 * store unclaimed floats, integers, booleans and strings as custom properties, and log the rest.
 * Custom properties gather in one dictionary per loader, which loadCCNode empties each time it
 * makes a node.
 */
#include "CCBReader/CCNodeLoader.h"

#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBFile.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCBValue.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "support/ccUtils.h"
#include "textures/CCTextureCache.h"

namespace cc {
namespace extension {

namespace {

// whole x percent / 100, toward zero: percent positions and sizes are whole numbers.
float percentOf(float whole, float percent)
{
    // For example, 33.3 percent of 480: the product is 15984, the quotient is 159.84, and the
    // result is 159. The division is done in double before ccSaturatedInt converts the quotient.
    const float product = whole * percent;
    return float(ccSaturatedInt(product / 100.0));
}

// Whether the name is in the list of extra-property names an embedded root carries.
bool isListed(CCObject* userObject, const std::string& name)
{
    // The list is the array that parseProperties puts on a document root's user object while it
    // reads that root's extra properties.
    CCArray* names = dynamic_cast<CCArray*>(userObject);
    CCObject* item = NULL;
    CCARRAY_FOREACH(names, item)
    {
        // Entries that are not CCString are skipped, and the match is an exact string comparison.
        CCString* listed = dynamic_cast<CCString*>(item);
        if (listed && listed->compare(name.c_str()) == 0)
            return true;
    }
    return false;
}

// The target of a callback by its target type: the document root or the owner.
CCObject* callbackTarget(CCBReader* reader, int targetType)
{
    // The document root is the root node the reader's animation manager holds.
    if (targetType == kCCBTargetTypeDocumentRoot)
        return reader->getAnimationManager()->getRootNode();
    if (targetType == kCCBTargetTypeOwner)
        return reader->getOwner();
    // Any other code gives null, and both block parsers then drop the callback.
    return NULL;
}

} // namespace

// Turns a stored position into parent space using the container size. For example, in a 480×320
// container the point (10, 20) gives: top-left (10, 300), top-right (470, 300), bottom-right (470,
// 20), and percent (50, 25) gives (240, 80).
CCPoint getAbsolutePosition(const CCPoint& pt, int nType, const CCSize& containerSize, const char* pPropName)
{
    (void)pPropName;
    const float w = containerSize.width, h = containerSize.height;
    switch (nType) {
    case kCCBPositionTypeRelativeBottomLeft:
        return pt;
    case kCCBPositionTypeRelativeTopLeft:
        return CCPoint(pt.x, h - pt.y);
    case kCCBPositionTypeRelativeTopRight:
        return CCPoint(w - pt.x, h - pt.y);
    case kCCBPositionTypeRelativeBottomRight:
        return CCPoint(w - pt.x, pt.y);
    case kCCBPositionTypePercent:
        return CCPoint(percentOf(w, pt.x), percentOf(h, pt.y));
    // This type ignores the container and scales by the reader's resolution scale; for example,
    // (10, 20) at scale 2 gives (20, 40).
    case kCCBPositionTypeMultiplyResolution: {
        const float scale = CCBReader::getResolutionScale();
        return CCPoint(pt.x * scale, pt.y * scale);
    }
    // An unknown type places the node at the origin instead of keeping the raw point.
    default:
        return CCPointZero;
    }
}

// Only the multiply-resolution type changes the values; any other type applies them as given. For
// example, 0.5 at resolution scale 2 sets a scale of 1 on both axes.
void setRelativeScale(CCNode* pNode, float fScaleX, float fScaleY, int nType, const char* pPropName)
{
    (void)pPropName;
    if (nType == kCCBScaleTypeMultiplyResolution) {
        const float scale = CCBReader::getResolutionScale();
        fScaleX *= scale;
        fScaleY *= scale;
    }
    pNode->setScaleX(fScaleX);
    pNode->setScaleY(fScaleY);
}

// ---- CCNodeLoader ----

CCNodeLoader::CCNodeLoader() : m_pCustomProperties(CCRefPtr<CCDictionary>::adopt(new CCDictionary())) {}

CCNodeLoader::~CCNodeLoader() {}

// The node is created first and the dictionary is emptied afterwards. Custom properties left over
// from the previous node this loader built therefore do not carry over. They then build up while
// the new node's properties are parsed and stay readable until the next load.
CCNode* CCNodeLoader::loadCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    CCNode* node = createCCNode(pParent, pCCBReader);
    m_pCustomProperties->removeAllObjects();
    return node;
}

// Returns the dictionary without taking a new reference. Its contents last only until the next
// loadCCNode on this loader.
CCDictionary* CCNodeLoader::getCustomProperties()
{
    return m_pCustomProperties.get();
}

// Default creation makes a plain node. Subclasses override it, and CCMenuItemLoader makes it pure.
CCNode* CCNodeLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    return CCNode::create();
}

// The stream gives the regular count first and the extra count second, and the entries follow in
// that order. An index at or past the regular count therefore marks an extra property; for
// example, counts 5 and 2 give 7 entries, of which the last 2 are extra.
void CCNodeLoader::parseProperties(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    const unsigned long numRegularProps = pCCBReader->readCount();
    const unsigned long numExtraProps = pCCBReader->readCount();
    const unsigned long total = numRegularProps + numExtraProps;
    CCBAnimationManager* manager = pCCBReader->getAnimationManager();

    // The loop ends as soon as the reader reports a failure, whether it came from a read or from
    // stopReading.
    for (unsigned long i = 0; i < total && !pCCBReader->hasFailed(); ++i) {
        const bool isExtraProp = i >= numRegularProps;
        const int type = pCCBReader->readInt(false);
        const std::string& propertyName = pCCBReader->readCachedString();
        const unsigned char platform = pCCBReader->readByte();
        // The three header fields are checked before they are used, so a failed read of the type,
        // name or platform stops parsing this node.
        if (pCCBReader->hasFailed())
            return;
        // Entries for other platforms still go through parseProperty and are read in full, which
        // keeps the stream in step, but with apply false their values are not handled.
        bool setProp = platform == kCCBPlatformAll || platform == kCCBPlatformIOS;

        CCNode* target = pNode;
        if (isExtraProp) {
            // Only these two cases redirect or record an extra property. Otherwise an extra
            // property is applied to pNode just like a regular one.
            CCBFile* placeholder = dynamic_cast<CCBFile*>(pNode);
            if (placeholder && placeholder->getCCBFileNode()) {
                // Extra properties of a placeholder go to the embedded root, and only the
                // ones that layout declared.
                target = placeholder->getCCBFileNode();
                // An embedded layout's root only takes extra properties whose names its own file
                // recorded. A name the embedded layout did not list is read and then dropped.
                setProp = setProp && isListed(target->getUserObject(), propertyName);
            } else if (pNode == manager->getRootNode()) {
                if (!pNode->getUserObject())
                    pNode->setUserObject(CCArray::create());
                // If the user object is already something other than an array, the name is not
                // recorded.
                if (CCArray* names = dynamic_cast<CCArray*>(pNode->getUserObject()))
                    names->addObject(CCString::create(propertyName));
            }
        }

        // An unknown type code stops reading for the whole file, because the length of its value
        // in the stream is not known here.
        if (type < 0 || type > kCCBPropTypeFloatXY) {
            CCLog("Unexpected property type: '%d'!", type);
            pCCBReader->stopReading();
            return;
        }
        // The result is not used. A failed read shows up through hasFailed at the top of the next
        // iteration.
        parseProperty(type, propertyName.c_str(), setProp, target, pParent, pCCBReader);
    }
}

// Dispatches one entry by its type code: it reads the value and then calls the handler. It returns
// false when the read failed or the code has no case, and true otherwise, including when apply is
// false and nothing was handled.
bool CCNodeLoader::parseProperty(int type, const char* name, bool apply, CCNode* pNode, CCNode* pParent,
                                 CCBReader* pCCBReader)
{
    // Each case parses, then applies unless the read failed or the entry is for another
    // platform.
#define CCB_APPLY(handle)                         \
    if (pCCBReader->hasFailed())                  \
        return false;                             \
    if (apply)                                    \
        handle;                                   \
    return true

    switch (type) {
    case kCCBPropTypePosition: {
        // parsePropTypePosition resolves the point against the parent's container and already sets
        // it on the node. The "position" handler then sets the same point again.
        const CCPoint position = parsePropTypePosition(pNode, pParent, pCCBReader, name);
        CCB_APPLY(onHandlePropTypePosition(pNode, pParent, name, position, pCCBReader));
    }
    case kCCBPropTypePoint: {
        const CCPoint point = parsePropTypePoint(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypePoint(pNode, pParent, name, point, pCCBReader));
    }
    // A point lock is read as two floats, exactly like a point. No handler shown here takes it, so
    // it is logged.
    case kCCBPropTypePointLock: {
        const CCPoint pointLock = parsePropTypePointLock(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypePointLock(pNode, pParent, name, pointLock, pCCBReader));
    }
    case kCCBPropTypeSize: {
        const CCSize size = parsePropTypeSize(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypeSize(pNode, pParent, name, size, pCCBReader));
    }
    // The scale-lock parse step also sets the node's scale, and it fills this array with the
    // values after resolution scaling.
    case kCCBPropTypeScaleLock: {
        float scaleLock[2] = {0, 0};
        parsePropTypeScaleLock(pNode, pParent, pCCBReader, name, scaleLock);
        CCB_APPLY(onHandlePropTypeScaleLock(pNode, pParent, name, scaleLock, pCCBReader));
    }
    case kCCBPropTypeFloat: {
        const float value = parsePropTypeFloat(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypeFloat(pNode, pParent, name, value, pCCBReader));
    }
    case kCCBPropTypeDegrees: {
        const float degrees = parsePropTypeDegrees(pNode, pParent, pCCBReader, name);
        CCB_APPLY(onHandlePropTypeDegrees(pNode, pParent, name, degrees, pCCBReader));
    }
    // The float-scale value is read together with its scale type and may be multiplied by the
    // resolution scale before the handler sees it.
    case kCCBPropTypeFloatScale: {
        const float floatScale = parsePropTypeFloatScale(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypeFloatScale(pNode, pParent, name, floatScale, pCCBReader));
    }
    case kCCBPropTypeInteger: {
        const int integer = parsePropTypeInteger(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypeInteger(pNode, pParent, name, integer, pCCBReader));
    }
    // A labelled integer is read exactly like a plain integer; only the handler that receives it
    // differs.
    case kCCBPropTypeIntegerLabeled: {
        const int integerLabeled = parsePropTypeIntegerLabeled(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypeIntegerLabeled(pNode, pParent, name, integerLabeled, pCCBReader));
    }
    case kCCBPropTypeFloatVar: {
        float floatVar[2] = {0, 0};
        parsePropTypeFloatVar(pNode, pParent, pCCBReader, floatVar);
        CCB_APPLY(onHandlePropTypeFloatVar(pNode, pParent, name, floatVar, pCCBReader));
    }
    case kCCBPropTypeCheck: {
        const bool check = parsePropTypeCheck(pNode, pParent, pCCBReader, name);
        CCB_APPLY(onHandlePropTypeCheck(pNode, pParent, name, check, pCCBReader));
    }
    // frame is null when spriteFrameFor finds no frame for the sheet and file, and the handler
    // receives that null.
    case kCCBPropTypeSpriteFrame: {
        CCSpriteFrame* frame = parsePropTypeSpriteFrame(pNode, pParent, pCCBReader, name);
        CCB_APPLY(onHandlePropTypeSpriteFrame(pNode, pParent, name, frame, pCCBReader));
    }
    case kCCBPropTypeAnimation: {
        CCAnimation* animation = parsePropTypeAnimation(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypeAnimation(pNode, pParent, name, animation, pCCBReader));
    }
    case kCCBPropTypeTexture: {
        CCTexture2D* texture = parsePropTypeTexture(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypeTexture(pNode, pParent, name, texture, pCCBReader));
    }
    case kCCBPropTypeByte: {
        const unsigned char byte = parsePropTypeByte(pNode, pParent, pCCBReader, name);
        CCB_APPLY(onHandlePropTypeByte(pNode, pParent, name, byte, pCCBReader));
    }
    case kCCBPropTypeColor3: {
        const ccColor3B color = parsePropTypeColor3(pNode, pParent, pCCBReader, name);
        CCB_APPLY(onHandlePropTypeColor3(pNode, pParent, name, color, pCCBReader));
    }
    case kCCBPropTypeColor4FVar: {
        ccColor4F colorVar[2] = {};
        parsePropTypeColor4FVar(pNode, pParent, pCCBReader, colorVar);
        CCB_APPLY(onHandlePropTypeColor4FVar(pNode, pParent, name, colorVar, pCCBReader));
    }
    case kCCBPropTypeFlip: {
        bool flip[2] = {false, false};
        parsePropTypeFlip(pNode, pParent, pCCBReader, flip);
        CCB_APPLY(onHandlePropTypeFlip(pNode, pParent, name, flip, pCCBReader));
    }
    case kCCBPropTypeBlendFunc: {
        const ccBlendFunc blendFunc = parsePropTypeBlendFunc(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypeBlendFunc(pNode, pParent, name, blendFunc, pCCBReader));
    }
    // Bitmap-font paths get the reader's root path put in front of them here. Font, string and
    // text values are passed on exactly as read.
    case kCCBPropTypeFntFile: {
        const std::string path = pCCBReader->getCCBRootPath() + parsePropTypeFntFile(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypeFntFile(pNode, pParent, name, path.c_str(), pCCBReader));
    }
    case kCCBPropTypeString: {
        const std::string text = parsePropTypeString(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypeString(pNode, pParent, name, text.c_str(), pCCBReader));
    }
    case kCCBPropTypeText: {
        const std::string text = parsePropTypeText(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypeText(pNode, pParent, name, text.c_str(), pCCBReader));
    }
    case kCCBPropTypeFontTTF: {
        const std::string font = parsePropTypeFontTTF(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypeFontTTF(pNode, pParent, name, font.c_str(), pCCBReader));
    }
    // An unresolved menu block still calls the handler, with null, so a block name the loader does
    // not know is logged even when it has no callback.
    case kCCBPropTypeBlock: {
        BlockData block = {NULL, NULL};
        const bool resolved = parsePropTypeBlock(pNode, pParent, pCCBReader, &block);
        CCB_APPLY(onHandlePropTypeBlock(pNode, pParent, name, resolved ? &block : NULL, pCCBReader));
    }
    // An unresolved control block skips the handler entirely, so nothing is set or logged for it.
    case kCCBPropTypeBlockCCControl: {
        BlockCCControlData block = {NULL, NULL, 0};
        const bool resolved = parsePropTypeBlockCCControl(pNode, pParent, pCCBReader, &block);
        CCB_APPLY(if (resolved) onHandlePropTypeBlockCCControl(pNode, pParent, name, &block, pCCBReader));
    }
    // The embedded layout is read during the parse step, with pParent passed along, and the
    // handler receives the resulting node.
    case kCCBPropTypeCCBFile: {
        CCNode* ccbFileNode = parsePropTypeCCBFile(pNode, pParent, pCCBReader);
        CCB_APPLY(onHandlePropTypeCCBFile(pNode, pParent, name, ccbFileNode, pCCBReader));
    }
    case kCCBPropTypeFloatXY: {
        float floatXY[2] = {0, 0};
        parsePropTypeFloatXY(pNode, pParent, pCCBReader, floatXY);
        CCB_APPLY(onHandlePropTypeFloatXY(pNode, pParent, name, floatXY, pCCBReader));
    }
    // A code with no case returns false without reading anything.
    default:
        return false;
    }
#undef CCB_APPLY
}

void CCNodeLoader::setCustomProperty(const char* pPropertyName, CCObject* value)
{
    // Keyed by the property name, so a later property with the same name is stored under the same
    // key.
    m_pCustomProperties->setObject(value, pPropertyName);
}

void CCNodeLoader::unexpectedProperty(const char* pPropertyName, CCBReader* pCCBReader)
{
    // Only logs, through CCLogRefusal with the reader's file name. The reader is not stopped, and
    // the value is simply not used.
    CCLogRefusal(pCCBReader->getFileName(), "Unexpected property: '%s'!", pPropertyName);
}

// Shared by the loaders whose nodes take a colour. It returns false for any other name so the
// caller can pass that name on, and true once the colour is set.
bool CCNodeLoader::applyColor(CCRGBAProtocol* pNode, const char* pPropertyName, const ccColor3B& color)
{
    if (std::strcmp(pPropertyName, "color") != 0)
        return false;
    pNode->setColor(color);
    return true;
}

// Same contract as applyColor, for the "opacity" byte.
bool CCNodeLoader::applyOpacity(CCRGBAProtocol* pNode, const char* pPropertyName, unsigned char opacity)
{
    if (std::strcmp(pPropertyName, "opacity") != 0)
        return false;
    pNode->setOpacity(opacity);
    return true;
}

// Same contract as applyColor, for "blendFunc". The node must implement CCBlendProtocol.
bool CCNodeLoader::applyBlendFunc(CCBlendProtocol* pNode, const char* pPropertyName, const ccBlendFunc& blendFunc)
{
    if (std::strcmp(pPropertyName, "blendFunc") != 0)
        return false;
    pNode->setBlendFunc(blendFunc);
    return true;
}

// ---- parse operations ----

CCPoint CCNodeLoader::parsePropTypePosition(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                            const char* pPropertyName)
{
    // Reads x, y and the position type in that order. The type decides how getAbsolutePosition
    // resolves the point.
    const float x = pCCBReader->readFloat();
    const float y = pCCBReader->readFloat();
    const int type = pCCBReader->readInt(false);
    // The container size is the one the animation manager gives for pParent.
    const CCSize& containerSize = pCCBReader->getAnimationManager()->getContainerSize(pParent);
    const CCPoint pt = getAbsolutePosition(CCPoint(x, y), type, containerSize, pPropertyName);
    // After a failed read the point is returned without being set, so values from a broken stream
    // never reach the node.
    if (pCCBReader->hasFailed())
        return pt;
    pNode->setPosition(pt);
    // For animated properties the base value is the unresolved x, y and type, not the resolved
    // point.
    if (pCCBReader->isAnimatedProperty(pPropertyName)) {
        CCArray* baseValue = CCArray::create(CCBValue::create(x), CCBValue::create(y), CCBValue::create(type), NULL);
        pCCBReader->getAnimationManager()->setBaseValue(baseValue, pNode, pPropertyName);
    }
    return pt;
}

CCPoint CCNodeLoader::parsePropTypePoint(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pNode;
    (void)pParent;
    // Two floats with no type, so the point is not resolved against any container.
    const float x = pCCBReader->readFloat();
    const float y = pCCBReader->readFloat();
    return CCPoint(x, y);
}

CCPoint CCNodeLoader::parsePropTypePointLock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    // A point lock takes up the same bytes in the stream as a point.
    return parsePropTypePoint(pNode, pParent, pCCBReader);
}

// For example, in a 480×320 container a size of 50 by 10 gives: percent 240×32, relative-container
// 430×310, horizontal-percent 240×10, and vertical-percent 50×32.
CCSize CCNodeLoader::parsePropTypeSize(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pNode;
    const float width = pCCBReader->readFloat();
    const float height = pCCBReader->readFloat();
    const int type = pCCBReader->readInt(false);
    const CCSize& container = pCCBReader->getAnimationManager()->getContainerSize(pParent);
    switch (type) {
    case kCCBSizeTypeAbsolute:
        return CCSize(width, height);
    case kCCBSizeTypePercent:
        return CCSize(percentOf(container.width, width), percentOf(container.height, height));
    case kCCBSizeTypeRelativeContainer:
        return CCSize(container.width - width, container.height - height);
    case kCCBSizeTypeHorizontalPercent:
        return CCSize(percentOf(container.width, width), height);
    case kCCBSizeTypeVerticalPercent:
        return CCSize(width, percentOf(container.height, height));
    case kCCBSizeTypeMultiplyResolution: {
        const float scale = CCBReader::getResolutionScale();
        return CCSize(width * scale, height * scale);
    }
    // An unknown type returns the raw size. The message is logged only when the reads succeeded.
    default:
        if (!pCCBReader->hasFailed())
            CCLog("Unknown CCB type.");
        return CCSize(width, height);
    }
}

// For example, x 0.5 with the multiply-resolution type at scale 2: the node gets 1, the animation
// base keeps 0.5, and pScaleLock[0] becomes 1.
void CCNodeLoader::parsePropTypeScaleLock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                          const char* pPropertyName, float* pScaleLock)
{
    (void)pParent;
    float x = pCCBReader->readFloat();
    float y = pCCBReader->readFloat();
    const int type = pCCBReader->readInt(false);
    // On failure the node is left untouched, and pScaleLock keeps the zeros that parseProperty put
    // in it.
    if (pCCBReader->hasFailed())
        return;
    setRelativeScale(pNode, x, y, type, pPropertyName);
    if (pCCBReader->isAnimatedProperty(pPropertyName)) {
        CCArray* baseValue = CCArray::create(CCBValue::create(x), CCBValue::create(y), CCBValue::create(type), NULL);
        pCCBReader->getAnimationManager()->setBaseValue(baseValue, pNode, pPropertyName);
    }
    // The scaling is applied only after the base value has been saved, so the animation base holds
    // the unscaled values.
    if (type == kCCBScaleTypeMultiplyResolution) {
        x *= CCBReader::getResolutionScale();
        y *= CCBReader::getResolutionScale();
    }
    pScaleLock[0] = x;
    pScaleLock[1] = y;
}

float CCNodeLoader::parsePropTypeFloat(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pNode;
    (void)pParent;
    // A plain float, with no type and no scaling.
    return pCCBReader->readFloat();
}

float CCNodeLoader::parsePropTypeDegrees(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                         const char* pPropertyName)
{
    (void)pParent;
    // Degrees are passed on as read, with no conversion. The base value is recorded only for
    // animated names after a successful read.
    const float degrees = pCCBReader->readFloat();
    if (!pCCBReader->hasFailed() && pCCBReader->isAnimatedProperty(pPropertyName))
        pCCBReader->getAnimationManager()->setBaseValue(CCBValue::create(degrees), pNode, pPropertyName);
    return degrees;
}

float CCNodeLoader::parsePropTypeFloatScale(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pNode;
    (void)pParent;
    float value = pCCBReader->readFloat();
    // The scale type follows the value in the stream, and only multiply-resolution changes it; for
    // example, 0.5 at scale 2 gives 1.
    if (pCCBReader->readInt(false) == kCCBScaleTypeMultiplyResolution)
        value *= CCBReader::getResolutionScale();
    return value;
}

int CCNodeLoader::parsePropTypeInteger(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pNode;
    (void)pParent;
    // Plain integers are read with readInt(true), whereas type codes, target types and blend
    // factors use readInt(false).
    return pCCBReader->readInt(true);
}

int CCNodeLoader::parsePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    // Labelled integers take up the same bytes in the stream as plain integers.
    return parsePropTypeInteger(pNode, pParent, pCCBReader);
}

void CCNodeLoader::parsePropTypeFloatVar(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, float* pFloatVar)
{
    (void)pNode;
    (void)pParent;
    // Two floats in order into the two slots of the caller's array.
    pFloatVar[0] = pCCBReader->readFloat();
    pFloatVar[1] = pCCBReader->readFloat();
}

bool CCNodeLoader::parsePropTypeCheck(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                      const char* pPropertyName)
{
    (void)pParent;
    // A boolean becomes an animation base value only when the read succeeded and the name is
    // animated.
    const bool check = pCCBReader->readBool();
    if (!pCCBReader->hasFailed() && pCCBReader->isAnimatedProperty(pPropertyName))
        pCCBReader->getAnimationManager()->setBaseValue(CCBValue::create(check), pNode, pPropertyName);
    return check;
}

CCSpriteFrame* CCNodeLoader::parsePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                                      const char* pPropertyName)
{
    (void)pParent;
    // The sheet name is read before the file name, and both come from the reader's string cache.
    const std::string& spriteSheet = pCCBReader->readCachedString();
    const std::string& spriteFile = pCCBReader->readCachedString();
    if (pCCBReader->hasFailed())
        return NULL;
    // A frame that spriteFrameFor cannot find stays null and is not recorded as a base value.
    CCSpriteFrame* frame = pCCBReader->spriteFrameFor(spriteSheet, spriteFile);
    if (frame && pCCBReader->isAnimatedProperty(pPropertyName))
        pCCBReader->getAnimationManager()->setBaseValue(frame, pNode, pPropertyName);
    return frame;
}

CCAnimation* CCNodeLoader::parsePropTypeAnimation(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pNode;
    (void)pParent;
    // The file is built as the root path plus the stored name and then cut to its last path
    // component; for example, a root of "ui/" and a stored "anims/walk.plist" give "walk.plist".
    const std::string file =
        CCBReader::lastPathComponent((pCCBReader->getCCBRootPath() + pCCBReader->readCachedString()).c_str());
    const std::string name = CCBReader::lastPathComponent(pCCBReader->readCachedString().c_str());
    // An empty name gives no animation, whatever the file.
    if (pCCBReader->hasFailed() || name.empty())
        return NULL;
    CCAnimationCache* cache = CCAnimationCache::sharedAnimationCache();
    // With an empty file name nothing is loaded, and the name is looked up in the animation cache
    // as it stands.
    if (!file.empty()) {
        // A file that fails the reader's resource check gives no animation, and nothing is added
        // to the cache.
        if (!pCCBReader->checkResourceName(file))
            return NULL;
        cache->addAnimationsWithFile(file.c_str());
    }
    return cache->animationByName(name.c_str());
}

CCTexture2D* CCNodeLoader::parsePropTypeTexture(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pNode;
    (void)pParent;
    const std::string& file = pCCBReader->readCachedString();
    // An empty name gives null without any lookup.
    if (pCCBReader->hasFailed() || file.empty())
        return NULL;
    if (!pCCBReader->checkCachedResourceName(file))
        return NULL;
    // The texture is requested under the root path plus the stored name.
    return pCCBReader->textureFor(pCCBReader->getCCBRootPath() + file);
}

unsigned char CCNodeLoader::parsePropTypeByte(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                              const char* pPropertyName)
{
    (void)pParent;
    // One byte, 0 to 255. It becomes a base value only after a good read of an animated name.
    const unsigned char byte = pCCBReader->readByte();
    if (!pCCBReader->hasFailed() && pCCBReader->isAnimatedProperty(pPropertyName))
        pCCBReader->getAnimationManager()->setBaseValue(CCBValue::create(byte), pNode, pPropertyName);
    return byte;
}

ccColor3B CCNodeLoader::parsePropTypeColor3(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                            const char* pPropertyName)
{
    (void)pParent;
    // Three bytes in r, g, b order. An animated colour is wrapped in ccColor3BWapper so it can be
    // stored as an object.
    ccColor3B color;
    color.r = pCCBReader->readByte();
    color.g = pCCBReader->readByte();
    color.b = pCCBReader->readByte();
    if (!pCCBReader->hasFailed() && pCCBReader->isAnimatedProperty(pPropertyName))
        pCCBReader->getAnimationManager()->setBaseValue(ccColor3BWapper::create(color), pNode, pPropertyName);
    return color;
}

void CCNodeLoader::parsePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                           ccColor4F* pColorVar)
{
    (void)pNode;
    (void)pParent;
    // Two colours, each read as four floats in r, g, b, a order, filling the caller's two-element
    // array.
    for (int i = 0; i < 2; ++i) {
        pColorVar[i].r = pCCBReader->readFloat();
        pColorVar[i].g = pCCBReader->readFloat();
        pColorVar[i].b = pCCBReader->readFloat();
        pColorVar[i].a = pCCBReader->readFloat();
    }
}

void CCNodeLoader::parsePropTypeFlip(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, bool* pFlip)
{
    (void)pNode;
    (void)pParent;
    // Two booleans in order into the caller's two-slot array.
    pFlip[0] = pCCBReader->readBool();
    pFlip[1] = pCCBReader->readBool();
}

ccBlendFunc CCNodeLoader::parsePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pNode;
    (void)pParent;
    ccBlendFunc blendFunc;
    // The source factor comes first and the destination second. Each is read as an int and
    // converted through unsigned to GLenum.
    blendFunc.src = GLenum(unsigned(pCCBReader->readInt(false)));
    blendFunc.dst = GLenum(unsigned(pCCBReader->readInt(false)));
    return blendFunc;
}

std::string CCNodeLoader::parsePropTypeFntFile(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pNode;
    (void)pParent;
    const std::string& file = pCCBReader->readCachedString();
    // The name is checked against the reader's resources when it is not empty, but it is returned
    // unchanged whatever the check gives. parseProperty then adds the root path.
    if (!file.empty())
        pCCBReader->checkCachedResourceName(file);
    return file;
}

std::string CCNodeLoader::parsePropTypeString(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pNode;
    (void)pParent;
    // Strings come from the reader's string cache, copied into the returned std::string.
    return pCCBReader->readCachedString();
}

std::string CCNodeLoader::parsePropTypeText(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    // Texts take up the same bytes in the stream as strings; only their handlers differ.
    return parsePropTypeString(pNode, pParent, pCCBReader);
}

std::string CCNodeLoader::parsePropTypeFontTTF(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pNode;
    (void)pParent;
    const std::string& font = pCCBReader->readCachedString();
    // A font may be a file among the resources.
    if (!font.empty())
        pCCBReader->checkResourceName(font);
    // The font name is returned as read, whatever the resource check gave.
    return font;
}

bool CCNodeLoader::parsePropTypeBlock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, BlockData* pBlockData)
{
    (void)pParent;
    // The selector name is read first, then the target type.
    const std::string& selectorName = pCCBReader->readCachedString();
    const int targetType = pCCBReader->readInt(false);
    // With no target, or after a failed read, the block is dropped; parseProperty then returns
    // false on failure or calls the handler with null.
    if (pCCBReader->hasFailed() || targetType == kCCBTargetTypeNone)
        return false;

    // Under JS control the callback is only queued on the reader, by node, name and a
    // control-events value of 1. The method returns false, so no native target is set.
    if (pCCBReader->isJSControlled()) {
        if (targetType == kCCBTargetTypeDocumentRoot) {
            pCCBReader->addDocumentCallbackNode(pNode);
            pCCBReader->addDocumentCallbackName(selectorName);
            pCCBReader->addDocumentCallbackControlEvents(1);
        } else {
            pCCBReader->addOwnerCallbackNode(pNode);
            pCCBReader->addOwnerCallbackName(selectorName);
            pCCBReader->addOwnerCallbackControlEvents(1);
        }
        return false;
    }

    CCObject* target = callbackTarget(pCCBReader, targetType);
    // A missing target or an empty selector name ends the lookup.
    if (!target || selectorName.empty())
        return false;
    SEL_MenuHandler selMenuHandler = NULL;
    // The target is asked to resolve the name first. The reader's own resolver is asked only when
    // the target is not a resolver or returns null.
    if (CCBSelectorResolver* resolver = dynamic_cast<CCBSelectorResolver*>(target))
        selMenuHandler = resolver->onResolveCCBCCMenuItemSelector(target, selectorName.c_str());
    if (!selMenuHandler && pCCBReader->getCCBSelectorResolver())
        selMenuHandler = pCCBReader->getCCBSelectorResolver()->onResolveCCBCCMenuItemSelector(target,
                                                                                              selectorName.c_str());
    if (!selMenuHandler)
        return false;
    // The fields are filled only on success, so on failure the block keeps the nulls parseProperty
    // gave it.
    pBlockData->mSELMenuHandler = selMenuHandler;
    pBlockData->mTarget = target;
    return true;
}

bool CCNodeLoader::parsePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                               BlockCCControlData* pBlockCCControlData)
{
    (void)pParent;
    const std::string& selectorName = pCCBReader->readCachedString();
    const int targetType = pCCBReader->readInt(false);
    // The control events are read before any check, so the stream stays in step even when the
    // block is dropped.
    const int controlEvents = pCCBReader->readInt(false);
    if (pCCBReader->hasFailed() || targetType == kCCBTargetTypeNone)
        return false;

    // Queued with the file's own control-events value rather than 1.
    if (pCCBReader->isJSControlled()) {
        if (targetType == kCCBTargetTypeDocumentRoot) {
            pCCBReader->addDocumentCallbackNode(pNode);
            pCCBReader->addDocumentCallbackName(selectorName);
            pCCBReader->addDocumentCallbackControlEvents(unsigned(controlEvents));
        } else {
            pCCBReader->addOwnerCallbackNode(pNode);
            pCCBReader->addOwnerCallbackName(selectorName);
            pCCBReader->addOwnerCallbackControlEvents(unsigned(controlEvents));
        }
        return false;
    }

    CCObject* target = callbackTarget(pCCBReader, targetType);
    if (!target || selectorName.empty())
        return false;
    SEL_CCControlHandler selCCControlHandler = NULL;
    // Same resolution order as for menu blocks: first the target, then the reader's resolver.
    if (CCBSelectorResolver* resolver = dynamic_cast<CCBSelectorResolver*>(target))
        selCCControlHandler = resolver->onResolveCCBCCControlSelector(target, selectorName.c_str());
    if (!selCCControlHandler && pCCBReader->getCCBSelectorResolver())
        selCCControlHandler = pCCBReader->getCCBSelectorResolver()->onResolveCCBCCControlSelector(
            target, selectorName.c_str());
    if (!selCCControlHandler)
        return false;
    pBlockCCControlData->mSELCCControlHandler = selCCControlHandler;
    pBlockCCControlData->mTarget = target;
    // The event value is stored as read, next to the handler and the target.
    pBlockCCControlData->mControlEvents = controlEvents;
    return true;
}

CCNode* CCNodeLoader::parsePropTypeCCBFile(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pNode;
    // The path of the embedded layout, as stored relative to the root path.
    const std::string& file = pCCBReader->readCachedString();
    if (pCCBReader->hasFailed())
        return NULL;
    // The sub-file gets the root path put in front of its name, and pParent is passed on to
    // readSubFile.
    return pCCBReader->readSubFile(pCCBReader->getCCBRootPath() + file, pParent);
}

void CCNodeLoader::parsePropTypeFloatXY(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, float* pFloatXY)
{
    parsePropTypeFloatVar(pNode, pParent, pCCBReader, pFloatXY);
}

// ---- handle operations: the properties every node has ----

void CCNodeLoader::onHandlePropTypePosition(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            CCPoint pPosition, CCBReader* pCCBReader)
{
    (void)pParent;
    // Only "position" is taken here. The parse step has already set the same point on the node.
    if (std::strcmp(pPropertyName, "position") == 0)
        pNode->setPosition(pPosition);
    else
        unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                                         CCBReader* pCCBReader)
{
    (void)pParent;
    // "anchorPoint" is the only point the node level takes; a gradient's "vector" is claimed by
    // its own loader first.
    if (std::strcmp(pPropertyName, "anchorPoint") == 0)
        pNode->setAnchorPoint(pPoint);
    else
        unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypePointLock(CCNode*, CCNode*, const char* pPropertyName, CCPoint,
                                             CCBReader* pCCBReader)
{
    // There is no point lock at node level, so every name is logged.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                        CCBReader* pCCBReader)
{
    (void)pParent;
    // "contentSize" is already resolved by parsePropTypeSize against the parent's container.
    if (std::strcmp(pPropertyName, "contentSize") == 0)
        pNode->setContentSize(pSize);
    else
        unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeScaleLock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             float* pScaleLock, CCBReader* pCCBReader)
{
    (void)pParent;
    // The values are already resolution-scaled by the parse step, and the two axes are set
    // separately.
    if (std::strcmp(pPropertyName, "scale") == 0) {
        pNode->setScaleX(pScaleLock[0]);
        pNode->setScaleY(pScaleLock[1]);
    } else {
        unexpectedProperty(pPropertyName, pCCBReader);
    }
}

void CCNodeLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                                         CCBReader* pCCBReader)
{
    (void)pNode;
    (void)pParent;
    (void)pCCBReader;
    // Every float name becomes a custom property, because there is no built-in float property at
    // node level.
    setCustomProperty(pPropertyName, CCBValue::create(pFloat));
}

void CCNodeLoader::onHandlePropTypeDegrees(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           float pDegrees, CCBReader* pCCBReader)
{
    (void)pParent;
    // Copied into a std::string so the names can be compared with ==.
    const std::string name = pPropertyName;
    if (name == "rotation")
        pNode->setRotation(pDegrees);
    else if (name == "rotationX")
        pNode->setRotationX(pDegrees);
    else if (name == "rotationY")
        pNode->setRotationY(pDegrees);
    else
        unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeFloatScale(CCNode*, CCNode*, const char* pPropertyName, float, CCBReader* pCCBReader)
{
    // Only the TTF label takes float scales, so at node level every name is logged.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName, int pInteger,
                                           CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    // "tag" is the one built-in integer. Every other integer becomes a custom property.
    if (std::strcmp(pPropertyName, "tag") == 0)
        pNode->setTag(pInteger);
    else
        setCustomProperty(pPropertyName, CCBValue::create(pInteger));
}

void CCNodeLoader::onHandlePropTypeIntegerLabeled(CCNode*, CCNode*, const char* pPropertyName, int,
                                                  CCBReader* pCCBReader)
{
    // Only the TTF label takes labelled integers, so at node level every name is logged.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeFloatVar(CCNode*, CCNode*, const char* pPropertyName, float*, CCBReader* pCCBReader)
{
    // No loader shown here takes float variants, so every name is logged.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeFloatXY(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           float* pFloatXY, CCBReader* pCCBReader)
{
    (void)pParent;
    // "skew" sets both axes from the two floats read by parsePropTypeFloatVar.
    if (std::strcmp(pPropertyName, "skew") == 0) {
        pNode->setSkewX(pFloatXY[0]);
        pNode->setSkewY(pFloatXY[1]);
    } else {
        unexpectedProperty(pPropertyName, pCCBReader);
    }
}

void CCNodeLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                         CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    // "visible" and "ignoreAnchorPointForPosition" are built in, and every other check becomes a
    // custom property. This is why CCLayerLoader claims the two names it ignores before they reach
    // this point.
    const std::string name = pPropertyName;
    if (name == "visible")
        pNode->setVisible(pCheck);
    else if (name == "ignoreAnchorPointForPosition")
        pNode->ignoreAnchorPointForPosition(pCheck);
    else
        setCustomProperty(pPropertyName, CCBValue::create(pCheck));
}

void CCNodeLoader::onHandlePropTypeSpriteFrame(CCNode*, CCNode*, const char* pPropertyName, CCSpriteFrame*,
                                               CCBReader* pCCBReader)
{
    // CCMenuItemImageLoader is the only loader shown here that takes sprite frames.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeAnimation(CCNode*, CCNode*, const char* pPropertyName, CCAnimation*,
                                             CCBReader* pCCBReader)
{
    // No loader shown here takes animations, so the looked-up animation is not used.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeTexture(CCNode*, CCNode*, const char* pPropertyName, CCTexture2D*,
                                           CCBReader* pCCBReader)
{
    // No loader shown here takes textures, so every name is logged.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeByte(CCNode*, CCNode*, const char* pPropertyName, unsigned char,
                                        CCBReader* pCCBReader)
{
    // Loaders whose nodes have an opacity call applyOpacity before falling back here, so only
    // unclaimed byte names are logged.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeColor3(CCNode*, CCNode*, const char* pPropertyName, ccColor3B, CCBReader* pCCBReader)
{
    // The colour, gradient and label loaders claim their colour names first, so only the rest
    // arrive here.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeColor4FVar(CCNode*, CCNode*, const char* pPropertyName, ccColor4F*,
                                              CCBReader* pCCBReader)
{
    // No loader shown here takes colour variants, so every name is logged.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeFlip(CCNode*, CCNode*, const char* pPropertyName, bool*, CCBReader* pCCBReader)
{
    // No loader shown here takes flips, so every name is logged.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeBlendFunc(CCNode*, CCNode*, const char* pPropertyName, ccBlendFunc,
                                             CCBReader* pCCBReader)
{
    // Reached when applyBlendFunc refuses a name, or when a node's loader has no blend handler at
    // all.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeFntFile(CCNode*, CCNode*, const char* pPropertyName, const char*,
                                           CCBReader* pCCBReader)
{
    // Only the bitmap-font label claims "fntFile", so every other font-file name is logged here.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          const char* pString, CCBReader* pCCBReader)
{
    (void)pNode;
    (void)pParent;
    (void)pCCBReader;
    // Strings are stored as custom properties, whereas texts are logged unless a label claims
    // them.
    setCustomProperty(pPropertyName, CCBValue::create(pString));
}

void CCNodeLoader::onHandlePropTypeText(CCNode*, CCNode*, const char* pPropertyName, const char*, CCBReader* pCCBReader)
{
    // Only the two label loaders claim "string" as text, so every other text name is logged here.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeFontTTF(CCNode*, CCNode*, const char* pPropertyName, const char*,
                                           CCBReader* pCCBReader)
{
    // Only the TTF label claims "fontName", so every other font name is logged here.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeBlock(CCNode*, CCNode*, const char* pPropertyName, BlockData*, CCBReader* pCCBReader)
{
    // This can be reached with null when the selector was not resolved; the name is logged either
    // way.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeBlockCCControl(CCNode*, CCNode*, const char* pPropertyName, BlockCCControlData*,
                                                  CCBReader* pCCBReader)
{
    // Reached only for control blocks whose selector was resolved, since parseProperty skips the
    // unresolved ones.
    unexpectedProperty(pPropertyName, pCCBReader);
}

void CCNodeLoader::onHandlePropTypeCCBFile(CCNode*, CCNode*, const char* pPropertyName, CCNode*, CCBReader* pCCBReader)
{
    // At node level the embedded node is not attached or stored, and the name is logged.
    unexpectedProperty(pPropertyName, pCCBReader);
}

} // namespace extension
} // namespace cc
