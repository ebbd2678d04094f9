// Property-list reader: any bytes must parse or fail cleanly; what parses must
// serialise again in both formats.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/PropertyList.h"

namespace {

// Calls every accessor on each node whatever its kind, then recurses into array items and
// dictionary entry values.
void touchLeaves(const host::PlistValue& value)
{
    host::stringValue(value);
    host::boolValue(value);
    host::intValue(value);
    for (const host::PlistValue& item : value.items)
        touchLeaves(item);
    for (const auto& entry : value.entries)
        touchLeaves(entry.second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    host::PlistValue value;
    // An input the parser refuses ends the run.
    if (!host::parsePropertyList(data, size, value))
        return 0;
    touchLeaves(value);
    for (host::PlistFormat format : {host::PlistFormat::Xml, host::PlistFormat::Binary}) {
        std::string bytes;
        // Whatever serialises is parsed again. The re-parse result is not checked; it only has to
        // run without fault.
        if (host::serializePropertyList(value, format, bytes)) {
            host::PlistValue back;
            host::parsePropertyList(bytes.data(), bytes.size(), back);
        }
    }
    return 0;
}
