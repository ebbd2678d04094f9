#pragma once

#include <string>

namespace testsupport {

// Fresh resource, data and cache folders under one temporary folder, installed as
// the host's folders for the object's lifetime and removed afterwards.
class TempFolders {
public:
    TempFolders();
    ~TempFolders();
    TempFolders(const TempFolders&) = delete;
    TempFolders& operator=(const TempFolders&) = delete;

    const std::string& root() const { return m_root; }         // ends with "/"
    const std::string& resources() const { return m_resources; }
    const std::string& data() const { return m_data; }
    const std::string& cache() const { return m_cache; }

    // Writes a file below the resource root (folders made as needed); returns its full path.
    std::string writeResource(const std::string& relativePath, const std::string& bytes) const;

private:
    std::string m_root, m_resources, m_data, m_cache;
};

// Writes bytes to a path, making its folders. True on success.
bool writeFile(const std::string& path, const std::string& bytes);
// Reads a whole file; empty when missing.
std::string readFile(const std::string& path);
// rm -rf.
void removeTree(const std::string& path);
// Sets a file's access and modification times an hour back, as a file shipped long
// before it is read has them (its change time, which nothing sets, stays now).
bool backdate(const std::string& path);
// Writes bytes over a file in place, then puts its access and modification times back
// as they were: a rewrite that only the change time shows.
bool rewriteKeepingTimes(const std::string& path, const std::string& bytes);

} // namespace testsupport
