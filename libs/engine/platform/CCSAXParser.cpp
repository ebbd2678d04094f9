/*
 * Reads XML with tinyxml2 into a whole document, then walks it with a visitor that replays it as
 * start-element, end-element and text calls on the delegator, in document order. The parser itself
 * is the context passed with each call. A delegator must be set before parse; without one nothing
 * is parsed. Because parsing finishes before the walk begins, a malformed document delivers no
 * events at all.
 */
#include "platform/CCSAXParser.h"

#include <cstring>
#include <tinyxml2.h>
#include <vector>

#include "platform/CCFileUtils.h"

namespace cc {

// Walks a parsed document and turns it back into events for the parser's delegator.
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    explicit XmlSaxHander(CCSAXParser* parser) : m_pParser(parser) {}
    virtual ~XmlSaxHander() {}

    virtual bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute)
    {
        // The names and values point into the document and stay valid only while the walk runs.
        std::vector<const char*> attributes;
        for (const tinyxml2::XMLAttribute* attribute = firstAttribute; attribute; attribute = attribute->Next()) {
            attributes.push_back(attribute->Name());
            attributes.push_back(attribute->Value());
        }
        // The closing null lets the delegator find the end of the list. An element with no
        // attributes sends an array holding only this null.
        attributes.push_back(nullptr);
        m_pParser->m_pDelegator->startElement(m_pParser, element.Value(), attributes.data());
        // Returning true lets the walk continue into the element's children.
        return true;
    }

    virtual bool VisitExit(const tinyxml2::XMLElement& element)
    {
        m_pParser->m_pDelegator->endElement(m_pParser, element.Value());
        return true;
    }

    virtual bool Visit(const tinyxml2::XMLText& text)
    {
        const char* value = text.Value();
        // Entities are already replaced, because the document was built with entity processing
        // turned on.
        m_pParser->m_pDelegator->textHandler(m_pParser, value, static_cast<int>(std::strlen(value)));
        return true;
    }

    // Unknown nodes produce no event.
    virtual bool Visit(const tinyxml2::XMLUnknown&) { return true; }

private:
    CCSAXParser* m_pParser;
};

CCSAXParser::CCSAXParser() : m_pDelegator(nullptr) {}

CCSAXParser::~CCSAXParser() {}

// Any encoding name is accepted and ignored.
bool CCSAXParser::init(const char*) { return true; }

void CCSAXParser::setDelegator(CCSAXDelegator* pDelegator) { m_pDelegator = pDelegator; }

bool CCSAXParser::parse(const char* pXMLData, unsigned int uDataLength)
{
    if (!pXMLData || !m_pDelegator)
        return false;
    // The first argument turns on entity processing, and PRESERVE_WHITESPACE keeps text exactly as
    // written.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // tinyxml2 bounds element nesting itself, which also bounds the walk's recursion.
    if (document.Parse(pXMLData, uDataLength) != tinyxml2::XML_SUCCESS)
        return false;
    XmlSaxHander handler(this);
    // Every visit here returns true, so once parsing has succeeded the walk covers the whole
    // document.
    return document.Accept(&handler);
}

bool CCSAXParser::parse(const char* pszFile)
{
    if (!pszFile)
        return false;
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(pszFile, "rt", &size);
    bool result = false;
    // An empty file is refused before parsing. The upper bound keeps the cast to unsigned int
    // exact.
    if (data && size > 0 && size <= 0xffffffffUL)
        result = parse(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
    // Events are all delivered inside parse, so the bytes can be freed once it returns.
    delete[] data;
    return result;
}

} // namespace cc
