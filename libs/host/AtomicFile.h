#pragma once

#include <cstddef>
#include <string>

namespace host {

// Replaces the file at path with the bytes: writes a temporary file of this writer's own
// beside it (path + ".tmp-" + six random characters, made new, owner-only while it holds
// the bytes), flushes it to disk, renames it over the target and flushes the folder, so
// readers see either the old or the new contents, never a torn file, and the new file
// survives a power loss. The new file gets the permission bits of mode (0600 keeps a
// secret to its owner). Writers of one path, in threads or processes, never wait for one
// another: each renames its own whole file, and the target is always one writer's whole
// file. Nothing found by a temporary name is written through or waited on. A save that
// lands also removes the temporary files killed writers of path left, as
// removeStaleTemporaryFiles does. False on any failure, told in the log as
// reportFailedSave says; the old file is then untouched unless only the folder's flush
// failed.
bool writeFileAtomically(const std::string& path, const void* data, size_t size, unsigned int mode = 0644);

// Tells, as a warning, that a save of path failed and why ("could not save "PATH":
// REASON"): once, not again for the same reason until a save of path lands.
void reportFailedSave(const std::string& path, const std::string& reason);

// Removes the temporary files that writers of path left when they were killed: the one
// fixed name the last version used (path + ".tmp") and every randomly named one.
// Anything there that is not a regular file of one name goes at once, unopened, and so
// does a file this user cannot open; another file goes unless a live writer holds its
// lock, and where the file system cannot lock, only once nothing has written to it for a
// minute. One the folder does not let this user remove stays, and stops no save.
void removeStaleTemporaryFiles(const std::string& path);

// Reads a whole regular file of at most maxSize bytes. False for a missing file, a
// directory or device or a larger file, with the reason in readError().
bool readRegularFile(const std::string& path, size_t maxSize, std::string& out);

// How a reader opens a file: as any file, or as one the program keeps to its owner (an
// identity, a session, the login) and writes with mode 0600. A private file is opened
// only as itself, never through a link ("a link"), nor when it has a second name ("linked
// elsewhere") or belongs to another user ("owned by another user"), and such a file is
// left unchanged; one found open to others is made owner-only before anything is read
// from it ("open to others" when it cannot be).
enum class FileAccess { Shared, Private };

// Reads a whole private file of at most maxSize bytes, refused as readRegularFile and
// FileAccess::Private say.
bool readPrivateFile(const std::string& path, size_t maxSize, std::string& out);

// A regular file read a piece at a time, for readers that spread a large file over
// several calls; it is opened with the checks readRegularFile makes.
class RegularFileReader {
public:
    RegularFileReader() = default;
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    // False, with the reason in readError(), as readRegularFile refuses (and, for a
    // private file, as FileAccess::Private says).
    bool open(const std::string& path, size_t maxSize, FileAccess access = FileAccess::Shared);
    // The size when opened.
    size_t size() const { return m_size; }
    // Reads up to `length` bytes; fewer at the end, or 0 when the file shrank meanwhile.
    size_t read(void* into, size_t length);

private:
    int m_fd = -1;
    size_t m_size = 0;
};

// True when the path names an existing regular file (not a folder or device).
bool isRegularFile(const std::string& path);

} // namespace host
