#pragma once

namespace cc {

// Receiver of the parser's events, in document order.
class CCSAXDelegator {
public:
    // attributes: name, value, name, value, ..., null; valid during the call only.
    virtual void startElement(void* ctx, const char* name, const char** attributes) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    // The text with entities replaced; length in bytes.
    virtual void textHandler(void* ctx, const char* text, int length) = 0;

protected:
    ~CCSAXDelegator() {}
};

// Event-style XML reading: the document is parsed whole, then walked, reporting one
// call per element start, element end and text run. The context handed to the
// delegator is the parser.
class CCSAXParser {
public:
    CCSAXParser();
    ~CCSAXParser();

    // Documents are read as UTF-8 whatever the name; always true.
    bool init(const char* pszEncoding);
    // Parses length bytes (no terminating zero needed). False for a malformed or
    // empty document (then no event is delivered) or when no delegator is set.
    bool parse(const char* pXMLData, unsigned int uDataLength);
    // Reads the file through the search paths; false when it cannot be read or is empty.
    bool parse(const char* pszFile);

    void setDelegator(CCSAXDelegator* pDelegator);

private:
    CCSAXParser(const CCSAXParser&) = delete;
    CCSAXParser& operator=(const CCSAXParser&) = delete;

    CCSAXDelegator* m_pDelegator;

    friend class XmlSaxHander;
};

} // namespace cc
