#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// Tells which of some files were opened while it watched, as the kernel saw it (inotify):
// proof that a kept read was used and the file left alone. Looking at a file's times
// opens nothing. A file replaced by another under its name is no longer watched.
class FileOpenWatch {
public:
    explicit FileOpenWatch(const std::vector<std::string>& paths);
    ~FileOpenWatch();
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    // False when a file could not be watched.
    bool watching() const { return m_Watching; }
    // The paths opened since the watch began or the last call, once each per opening.
    std::vector<std::string> opened();

private:
    int m_Fd = -1;
    bool m_Watching = false;
    std::map<int, std::string> m_Paths;  // by watch descriptor
};

} // namespace testsupport
