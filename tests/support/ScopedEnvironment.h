#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Sets environment variables for one scope (libcurl reads its proxy from them) and puts
// the old values back; a null value unsets the variable.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& value : values) {
            const char* old = std::getenv(value.first);
            m_saved.push_back({value.first, old != nullptr, old ? old : ""});
            if (value.second)
                setenv(value.first, value.second, 1);
            else
                unsetenv(value.first);
        }
    }
    ~ScopedEnvironment()
    {
        for (const Saved& saved : m_saved) {
            if (saved.wasSet)
                setenv(saved.name.c_str(), saved.value.c_str(), 1);
            else
                unsetenv(saved.name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    struct Saved {
        std::string name;
        bool wasSet;
        std::string value;
    };
    std::vector<Saved> m_saved;
};

} // namespace testsupport
