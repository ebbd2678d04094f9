#pragma once

#include "CCProtocols.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "ccTypes.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCAnimation;
class CCSpriteFrame;
class CCTexture2D;

namespace extension {

class CCBReader;

// A resolved menu callback and its target.
struct BlockData {
    SEL_MenuHandler mSELMenuHandler;
    CCObject* mTarget;
};

// A resolved control callback, its target and the control events it answers.
struct BlockCCControlData {
    SEL_CCControlHandler mSELCCControlHandler;
    CCObject* mTarget;
    int mControlEvents;
};

// A new autoreleased loader: what each loader class's loader() answers.
template <class T>
T* newAutoreleasedLoader()
{
    T* loader = new T();
    loader->autorelease();
    return loader;
}

// A stored point converted by its position type against the container's size.
CCPoint getAbsolutePosition(const CCPoint& pt, int nType, const CCSize& containerSize, const char* pPropName);
// Scales the node, multiplying both factors by the resolution scale for scale type 1.
void setRelativeScale(CCNode* pNode, float fScaleX, float fScaleY, int nType, const char* pPropName);

// Creates the nodes of one class for the reader and applies their properties: each
// property type has a parse operation, which reads and converts the payload, and a handle
// operation, which applies the value by property name. Class loaders override
// createCCNode and the handle operations of their own names and pass every other name to
// their base; names nobody claims become custom properties or are logged. Paired values
// (ScaleLock, FloatVar, FloatXY, Flip, Color4FVar) arrive as two-element arrays.
class CCNodeLoader : public CCObject {
public:
    CCNodeLoader();
    ~CCNodeLoader() override;

    static CCNodeLoader* loader() { return newAutoreleasedLoader<CCNodeLoader>(); }

    // createCCNode, then the custom properties of the previous node are dropped.
    virtual CCNode* loadCCNode(CCNode* pParent, CCBReader* pCCBReader);
    // Reads and applies the property entries of the node's record.
    virtual void parseProperties(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    // The custom properties of the node read last: name to CCBValue.
    virtual CCDictionary* getCustomProperties();

protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader);

    virtual CCPoint parsePropTypePosition(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                          const char* pPropertyName);
    virtual CCPoint parsePropTypePoint(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCPoint parsePropTypePointLock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCSize parsePropTypeSize(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual void parsePropTypeScaleLock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                        const char* pPropertyName, float* pScaleLock);
    virtual float parsePropTypeFloat(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual float parsePropTypeDegrees(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                       const char* pPropertyName);
    virtual float parsePropTypeFloatScale(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual int parsePropTypeInteger(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual int parsePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual void parsePropTypeFloatVar(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, float* pFloatVar);
    virtual bool parsePropTypeCheck(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, const char* pPropertyName);
    virtual CCSpriteFrame* parsePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                                    const char* pPropertyName);
    virtual CCAnimation* parsePropTypeAnimation(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCTexture2D* parsePropTypeTexture(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual unsigned char parsePropTypeByte(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                            const char* pPropertyName);
    virtual ccColor3B parsePropTypeColor3(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                          const char* pPropertyName);
    virtual void parsePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, ccColor4F* pColorVar);
    virtual void parsePropTypeFlip(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, bool* pFlip);
    virtual ccBlendFunc parsePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual std::string parsePropTypeFntFile(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual std::string parsePropTypeString(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual std::string parsePropTypeText(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual std::string parsePropTypeFontTTF(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    // True with the record filled when a callback was resolved.
    virtual bool parsePropTypeBlock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, BlockData* pBlockData);
    virtual bool parsePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                             BlockCCControlData* pBlockCCControlData);
    virtual CCNode* parsePropTypeCCBFile(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual void parsePropTypeFloatXY(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, float* pFloatXY);

    virtual void onHandlePropTypePosition(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPosition,
                                          CCBReader* pCCBReader);
    virtual void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                                       CCBReader* pCCBReader);
    virtual void onHandlePropTypePointLock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           CCPoint pPointLock, CCBReader* pCCBReader);
    virtual void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeScaleLock(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pScaleLock,
                                           CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                                       CCBReader* pCCBReader);
    virtual void onHandlePropTypeDegrees(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pDegrees,
                                         CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            float pFloatScale, CCBReader* pCCBReader);
    virtual void onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName, int pInteger,
                                         CCBReader* pCCBReader);
    virtual void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                int pIntegerLabeled, CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pFloatVar,
                                          CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloatXY(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pFloatXY,
                                         CCBReader* pCCBReader);
    virtual void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                       CCBReader* pCCBReader);
    virtual void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader);
    virtual void onHandlePropTypeAnimation(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           CCAnimation* pCCAnimation, CCBReader* pCCBReader);
    virtual void onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         CCTexture2D* pCCTexture2D, CCBReader* pCCBReader);
    virtual void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        ccColor3B pCCColor3B, CCBReader* pCCBReader);
    virtual void onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            ccColor4F* pCCColor4FVar, CCBReader* pCCBReader);
    virtual void onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader);
    virtual void onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         const char* pFntFile, CCBReader* pCCBReader);
    virtual void onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pString,
                                        CCBReader* pCCBReader);
    virtual void onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pText,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         const char* pFontTTF, CCBReader* pCCBReader);
    // Null when no callback was resolved.
    virtual void onHandlePropTypeBlock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                       BlockData* pBlockData, CCBReader* pCCBReader);
    // Called only with a resolved callback.
    virtual void onHandlePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                BlockCCControlData* pBlockCCControlData, CCBReader* pCCBReader);
    virtual void onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         CCNode* pCCBFileNode, CCBReader* pCCBReader);

    // The base's answer to a name nobody claims: "Unexpected property".
    void unexpectedProperty(const char* pPropertyName, CCBReader* pCCBReader);

    // "color", "opacity" and "blendFunc", which many classes take alike; true when the
    // name was the one.
    static bool applyColor(CCRGBAProtocol* pNode, const char* pPropertyName, const ccColor3B& color);
    static bool applyOpacity(CCRGBAProtocol* pNode, const char* pPropertyName, unsigned char opacity);
    static bool applyBlendFunc(CCBlendProtocol* pNode, const char* pPropertyName, const ccBlendFunc& blendFunc);

private:
    // Reads one entry's payload and applies it to the target when `apply` is set; false
    // when the read failed.
    bool parseProperty(int type, const char* name, bool apply, CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    // Stores a custom property, replacing one of the same name.
    void setCustomProperty(const char* pPropertyName, CCObject* value);

    CCRefPtr<CCDictionary> m_pCustomProperties;
};

} // namespace extension
} // namespace cc
