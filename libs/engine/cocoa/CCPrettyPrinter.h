#pragma once

#include <string>

#include "cocoa/CCDataVisitor.h"

namespace cc {

// Renders a tree of data objects as indented text, one tab per level.
class CCPrettyPrinter : public CCDataVisitor {
public:
    CCPrettyPrinter(int indentLevel = 0);

    virtual void visitObject(const CCObject* p);
    virtual void visit(const CCBool* p);
    virtual void visit(const CCInteger* p);
    virtual void visit(const CCFloat* p);
    virtual void visit(const CCDouble* p);
    virtual void visit(const CCString* p);
    virtual void visit(const CCArray* p);
    virtual void visit(const CCDictionary* p);
    virtual void visit(const CCSet* p);

    // Empties the result; the indent level stays.
    virtual void clear();
    virtual std::string getResult();

    void setIndentLevel(int indentLevel);

private:
    // The result of a printer one level deeper visiting pObject.
    std::string renderNested(const CCObject* pObject) const;

    int _indentLevel;
    std::string _indentStr;
    std::string _result;
};

} // namespace cc
