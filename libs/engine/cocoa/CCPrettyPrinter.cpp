/*
 * Builds text for a data-object tree by double dispatch: each object's acceptVisitor calls the
 * matching visit overload, which appends to _result. Leaf values append one token. Arrays,
 * dictionaries and sets write an opening tag on a fresh line and raise the level by one. They then
 * render each member with a separate printer at that level, restore the level and close the tag.
 */
#include "cocoa/CCPrettyPrinter.h"

#include <cstdio>

#include "cocoa/CCArray.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCFloat.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCSet.h"
#include "cocoa/CCString.h"

namespace cc {

// Starts at zero so that setIndentLevel builds the matching tab string; a negative level gives no
// tabs.
CCPrettyPrinter::CCPrettyPrinter(int indentLevel)
    : _indentLevel(0)
{
    setIndentLevel(indentLevel);
}

void CCPrettyPrinter::clear()
{
    _result.clear();
}

std::string CCPrettyPrinter::getResult()
{
    return _result;
}

void CCPrettyPrinter::setIndentLevel(int indentLevel)
{
    _indentLevel = indentLevel;
    _indentStr.assign(indentLevel > 0 ? static_cast<size_t>(indentLevel) : 0, '\t');
}

std::string CCPrettyPrinter::renderNested(const CCObject* pObject) const
{
    // A fresh printer keeps the member's text apart from _result. Because the caller has already
    // raised the level, nested containers indent one tab deeper.
    CCPrettyPrinter nested(_indentLevel);
    // acceptVisitor is not const, but visiting changes nothing in the object.
    const_cast<CCObject*>(pObject)->acceptVisitor(nested);
    return nested.getResult();
}

void CCPrettyPrinter::visitObject(const CCObject* p)
{
    char buf[50];
    // Reached through CCObject::acceptVisitor, so it prints the address of any object that keeps
    // that default.
    std::snprintf(buf, sizeof(buf), "%p", static_cast<const void*>(p));
    _result += buf;
}

void CCPrettyPrinter::visit(const CCBool* p)
{
    _result += p->getValue() ? "true" : "false";
}

void CCPrettyPrinter::visit(const CCInteger* p)
{
    char buf[50];
    std::snprintf(buf, sizeof(buf), "%d", p->getValue());
    _result += buf;
}

void CCPrettyPrinter::visit(const CCFloat* p)
{
    // "%f" of a large float needs more than a fixed buffer; ask for the length first.
    int n = std::snprintf(NULL, 0, "%f", static_cast<double>(p->getValue()));
    // A negative length is an encoding error, and nothing is appended. Otherwise the buffer holds
    // n characters plus the terminator, which the resize then drops.
    if (n < 0) return;
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%f", static_cast<double>(p->getValue()));
    text.resize(static_cast<size_t>(n));
    _result += text;
}

void CCPrettyPrinter::visit(const CCDouble* p)
{
    int n = std::snprintf(NULL, 0, "%lf", p->getValue());
    if (n < 0) return;
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%lf", p->getValue());
    text.resize(static_cast<size_t>(n));
    _result += text;
}

void CCPrettyPrinter::visit(const CCString* p)
{
    _result += p->m_sString;
}

void CCPrettyPrinter::visit(const CCArray* p)
{
    const int level = _indentLevel;
    // An array of 1 and 2 at level 0 renders as "\n<array>\n\t00: 1\n\t01: 2\n</array>"; an empty
    // array leaves a blank line between the tags.
    _result += "\n";
    _result += _indentStr;
    _result += "<array>\n";

    setIndentLevel(level + 1);
    const unsigned int count = p->count();
    for (unsigned int i = 0; i < count; ++i) {
        if (i > 0) _result += "\n";
        char index[16];
        // Uses at least two digits, so entry 3 reads "03: " and entry 120 reads "120: "; 16 bytes
        // hold any unsigned index.
        std::snprintf(index, sizeof(index), "%02u: ", i);
        _result += _indentStr;
        _result += index;
        _result += renderNested(p->objectAtIndex(i));
    }
    setIndentLevel(level);

    _result += "\n";
    _result += _indentStr;
    _result += "</array>";
}

void CCPrettyPrinter::visit(const CCDictionary* p)
{
    const int level = _indentLevel;
    _result += "\n";
    _result += _indentStr;
    _result += "<dict>\n";

    setIndentLevel(level + 1);
    bool first = true;
    // Entries come in the dictionary's own order, and each key is written through getStrKeyString.
    for (CCDictElement* e = p->firstElement(); e != NULL; e = e->next()) {
        if (!first) _result += "\n";
        first = false;
        _result += _indentStr;
        _result += e->getStrKeyString();
        _result += ": ";
        _result += renderNested(e->getObject());
    }
    setIndentLevel(level);

    _result += "\n";
    _result += _indentStr;
    _result += "</dict>";
}

void CCPrettyPrinter::visit(const CCSet* p)
{
    const int level = _indentLevel;
    _result += "\n";
    _result += _indentStr;
    _result += "<set>\n";

    setIndentLevel(level + 1);
    bool first = true;
    // Members come in the set's ascending address order.
    for (CCObject* pMember : *p) {
        if (!first) _result += "\n";
        first = false;
        _result += _indentStr;
        _result += renderNested(pMember);
    }
    setIndentLevel(level);

    _result += "\n";
    _result += _indentStr;
    _result += "</set>\n";
}

} // namespace cc
