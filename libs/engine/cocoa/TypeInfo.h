#pragma once

#include <cctype>
#include <cstdint>
#include <typeinfo>

namespace cc {

// A class answers a 32-bit hash of its run-time type name.
class TypeInfo {
public:
    virtual ~TypeInfo() {}
    virtual uint32_t getClassTypeInfo() = 0;

    // h = 0; for each byte c: h = (h * 16777619) ^ toupper(c), in 32-bit arithmetic.
    static uint32_t hashTypeName(const char* name)
    {
        uint32_t h = 0;
        for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c != 0; ++c) {
            h = (h * 16777619u) ^ static_cast<uint32_t>(std::toupper(*c));
        }
        return h;
    }

    // The hash of T's run-time type name as the compiler reports it (typeid(T).name()).
    template <class T>
    static uint32_t hashOfType()
    {
        return hashTypeName(typeid(T).name());
    }
};

} // namespace cc
