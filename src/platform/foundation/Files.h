// The file operations the client uses (the platform's file manager and data
// reading/writing). Paths are absolute. Failures are results with the error
// text of the system call. Thread-safe (stateless).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo::Files {

struct Entry {
  std::string path;          // absolute
  std::string relativePath;  // relative to the listed folder
  bool isDirectory = false;
  std::uint64_t size = 0;
  double modificationDate = 0;  // seconds since 1970 UTC
};

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
// Creates the folder and its missing parents; success when it already exists.
Result<void> createDirectory(const std::string& path);
// Removes a file or a whole folder; success when nothing is there.
Result<void> remove(const std::string& path);
// Fails when the destination exists, as the platform does.
Result<void> copy(const std::string& from, const std::string& to);
Result<void> move(const std::string& from, const std::string& to);
// Every file and folder below `folder`, depth first, sorted by path.
Result<std::vector<Entry>> listRecursive(const std::string& folder);
// The names directly in `folder`, sorted.
Result<std::vector<std::string>> listNames(const std::string& folder);
Result<Entry> attributes(const std::string& path);

Result<Bytes> read(const std::string& path);
Result<std::string> readText(const std::string& path);

// A file read on a block at a time, for a reader that goes through it once
// and need not hold it whole (a big contact book). Owns its descriptor;
// moves, does not copy.
class BlockReader {
 public:
  static Result<BlockReader> open(const std::string& path);
  BlockReader(BlockReader&& other) noexcept;
  BlockReader& operator=(BlockReader&& other) noexcept;
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;
  ~BlockReader();

  // Appends the file's next bytes, at most `most`, to `text`: how many were
  // appended, 0 at the file's end.
  Result<std::size_t> appendTo(std::string& text, std::size_t most);

 private:
  BlockReader(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;
};

// Writes to a temporary file beside `path` and renames it over `path`, so a
// reader sees the old or the new contents, never a part. Creates parents.
// The file gets `permissions` (0600 for one only its owner may read). A
// plain file that already holds these bytes with these permissions is left
// as it stands.
Result<void> writeAtomically(const std::string& path, const Bytes& bytes, unsigned permissions = 0644);
Result<void> writeAtomically(const std::string& path, const std::string& text);
// As writeAtomically, for a copy of what can be fetched again (a cached
// reply, page or picture): no wait for the disk before the rename. A
// running process still sees the old or the new contents whole; after a
// power loss the file may come back empty or cut, which its reader takes
// as a miss.
Result<void> writeCacheFile(const std::string& path, const Bytes& bytes);
Result<void> writeCacheFile(const std::string& path, const std::string& text);

// A writeAtomically cut short by a crash or kill leaves its temporary file
// ("<path>.tmp-" and six letters or digits). A store calls these when it
// opens, before it writes, to remove what earlier runs left: the leftovers
// of `path` alone, or those of every file in `folder`. Returns how many
// were removed; failures are not reported (the next open tries again). A
// write still in progress, in this process or another on the same files,
// holds its temporary file locked, and a locked one is never removed.
std::size_t removeLeftoverTemporaryFiles(const std::string& path);
std::size_t removeLeftoverTemporaryFilesIn(const std::string& folder);

}  // namespace kelvo::Files
