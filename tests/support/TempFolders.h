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
// Sets a file's access and modification times an hour back (its change time, which
// nothing sets back, becomes now).
bool backdate(const std::string& path);
// Writes bytes over a file in place, then puts its access and modification times back
// as they were: a rewrite that only the change time shows. Where file times tick
// coarsely the times are put back again until the change time has moved, one tick at
// most, so that the rewrite shows to a stamp taken before it.
bool rewriteKeepingTimes(const std::string& path, const std::string& bytes);

// While it lives, every file counts as written long before it is stamped (the stamps'
// clock is put an hour ahead), so the kept reads of files a test has just written hold,
// as they do of files shipped long before. A change the test makes then shows only in a
// file's size, identity or times: rewrite it with rewriteKeepingTimes or to another size.
class FilesCountAsOld {
public:
    FilesCountAsOld();
    ~FilesCountAsOld();
    FilesCountAsOld(const FilesCountAsOld&) = delete;
    FilesCountAsOld& operator=(const FilesCountAsOld&) = delete;
};

} // namespace testsupport
