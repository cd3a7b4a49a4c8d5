#include "platform/foundation/Files.h"
#include "platform/foundation/SandboxFiles.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::Files {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDomain = "NSPOSIXErrorDomain";

Error posixError(std::string_view operation, const std::string& path, int code) {
  return makeError(kDomain, code,
                   std::string(operation) + " " + path + ": " + std::strerror(code));
}

Error posixError(std::string_view operation, const std::string& path, const std::error_code& ec) {
  return makeError(kDomain, ec.value(), std::string(operation) + " " + path + ": " + ec.message());
}

double secondsOf(const struct timespec& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// stat() follows links; a dangling link is still listed, described by lstat().
bool statPath(const std::string& path, struct stat& st) {
  return ::stat(path.c_str(), &st) == 0 || ::lstat(path.c_str(), &st) == 0;
}

Entry entryOf(const std::string& path, std::string relativePath, const struct stat& st) {
  Entry e;
  e.path = path;
  e.relativePath = std::move(relativePath);
  e.isDirectory = S_ISDIR(st.st_mode);
  e.size = e.isDirectory ? 0 : static_cast<std::uint64_t>(st.st_size);
  e.modificationDate = secondsOf(st.st_mtim);
  return e;
}

bool lexists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

Result<void> writeAll(int fd, const std::uint8_t* data, std::size_t size, const std::string& path) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return posixError("write", path, errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

// Whether `path` is a plain file with these permissions that holds these
// bytes already.
bool holdsAlready(const std::string& path, const std::uint8_t* data, std::size_t size, unsigned permissions) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 07777) != permissions ||
      static_cast<std::uint64_t>(st.st_size) != size) {
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  std::uint8_t chunk[16384];
  std::size_t compared = 0;
  bool same = true;
  while (same) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const auto got = static_cast<std::size_t>(n);
    same = got <= size - compared && std::memcmp(chunk, data + compared, got) == 0;
    compared += got;
  }
  ::close(fd);
  return same && compared == size;
}

enum class Sync { kBeforeRename, kNone };

Result<void> writeAtomicallyRaw(const std::string& path, const std::uint8_t* data, std::size_t size,
                                unsigned permissions = 0644, Sync sync = Sync::kBeforeRename) {
  fs::path target(path);
  if (target.has_parent_path()) {
    if (auto made = createDirectory(target.parent_path().string()); !made) return made.error();
  }
  // Rewriting the same bytes would change nothing but cost a sync and a
  // rename; many files are saved again as they stand (settings fetched
  // again, a list with nothing new).
  if (holdsAlready(path, data, size, permissions)) return {};
  // The temporary file stays locked while it is written and until it is
  // renamed: another process's launch sweep (two hosts on one sandbox)
  // leaves a locked one alone. A sweep that took it between its making and
  // its locking has unlinked it; then another is made.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = path + ".tmp-XXXXXX";
    fd = ::mkstemp(temp.data());
    if (fd < 0) return posixError("create", temp, errno);
    struct stat opened, named;
    if (::flock(fd, LOCK_EX) != 0) {
      const int code = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      return posixError("lock", temp, code);
    }
    if (::fstat(fd, &opened) == 0 && ::stat(temp.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
        opened.st_dev == named.st_dev) {
      break;
    }
    ::close(fd);
    fd = -1;
    if (attempt == 3) return posixError("create", temp, ENOENT);
  }

  auto fail = [&](Error e) -> Result<void> {
    ::close(fd);
    ::unlink(temp.c_str());
    return e;
  };
  if (::fchmod(fd, static_cast<mode_t>(permissions)) != 0) return fail(posixError("chmod", temp, errno));
  if (auto written = writeAll(fd, data, size, temp); !written) return fail(written.error());
  // The data must be on disk before the rename makes it the file's contents,
  // or a crash could leave an empty file where the old one was.
  if (sync == Sync::kBeforeRename && ::fsync(fd) != 0) return fail(posixError("sync", temp, errno));
  // Renamed while still open and locked (see above).
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(posixError("rename", path, errno));
  if (::close(fd) != 0) return posixError("close", path, errno);
  return {};
}

}  // namespace

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Result<void> createDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) return posixError("create folder", path, ec);
  if (!isDirectory(path)) return posixError("create folder", path, EEXIST);
  return {};
}

Result<void> remove(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) return posixError("remove", path, ec);
  return {};
}

Result<void> copy(const std::string& from, const std::string& to) {
  if (!lexists(from)) return posixError("copy", from, ENOENT);
  if (lexists(to)) return posixError("copy to", to, EEXIST);
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    // A folder copied half way is not left behind.
    std::error_code ignored;
    fs::remove_all(to, ignored);
    return posixError("copy", from, ec);
  }
  return {};
}

Result<void> move(const std::string& from, const std::string& to) {
  if (!lexists(from)) return posixError("move", from, ENOENT);
  if (lexists(to)) return posixError("move to", to, EEXIST);
  if (::rename(from.c_str(), to.c_str()) == 0) return {};
  if (errno != EXDEV) return posixError("move", from, errno);
  // Across file systems a move is a copy followed by removing the source.
  if (auto copied = copy(from, to); !copied) return copied;
  return remove(from);
}

Result<std::vector<Entry>> listRecursive(const std::string& folder) {
  if (!isDirectory(folder)) return posixError("list", folder, exists(folder) ? ENOTDIR : ENOENT);
  std::vector<std::pair<fs::path, Entry>> found;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec);
  if (ec) return posixError("list", folder, ec);
  const fs::path base(folder);
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) return posixError("list", folder, ec);
    const fs::path& p = it->path();
    struct stat st;
    if (!statPath(p.string(), st)) continue;  // removed while we listed
    fs::path relative = p.lexically_relative(base);
    found.emplace_back(relative, entryOf(p.string(), relative.string(), st));
  }
  if (ec) return posixError("list", folder, ec);
  // Paths compare element by element, so a folder's contents follow the folder
  // itself, before any sibling whose name sorts after it.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
  std::vector<Entry> entries;
  entries.reserve(found.size());
  for (auto& f : found) entries.push_back(std::move(f.second));
  return entries;
}

Result<std::vector<std::string>> listNames(const std::string& folder) {
  if (!isDirectory(folder)) return posixError("list", folder, exists(folder) ? ENOTDIR : ENOENT);
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return posixError("list", folder, ec);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return posixError("list", folder, ec);
    names.push_back(it->path().filename().string());
  }
  if (ec) return posixError("list", folder, ec);
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporarySuffixLength = 6;  // mkstemp's XXXXXX

// The file name `name` would have had before writeAtomically's temporary
// suffix; empty when `name` is no such temporary file.
std::string_view ownerOfTemporaryName(std::string_view name) {
  const std::size_t suffix = kTemporaryMark.size() + kTemporarySuffixLength;
  if (name.size() <= suffix) return {};
  const std::string_view tail = name.substr(name.size() - suffix);
  if (!tail.starts_with(kTemporaryMark)) return {};
  for (char c : tail.substr(kTemporaryMark.size())) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return {};
  }
  return name.substr(0, name.size() - suffix);
}

std::size_t removeLeftovers(const std::string& folder, const std::string* ownerName) {
  auto names = listNames(folder);
  if (!names) return 0;
  std::size_t removed = 0;
  for (const std::string& name : *names) {
    const std::string_view owner = ownerOfTemporaryName(name);
    if (owner.empty() || (ownerName && owner != *ownerName)) continue;
    const std::string path = folder + "/" + name;
    // Only plain files: a folder of that name is not ours to delete.
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) continue;
    // A write in progress (another process's) holds its temporary file
    // locked: only an unlocked one is a leftover, and it is unlinked while
    // this holds the lock, so no writer takes it up in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat opened, named;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev && ::unlink(path.c_str()) == 0) {
      ++removed;
    }
    ::close(fd);
  }
  return removed;
}

}  // namespace

std::size_t removeLeftoverTemporaryFiles(const std::string& path) {
  const fs::path target(path);
  const std::string name = target.filename().string();
  return removeLeftovers(target.parent_path().string(), &name);
}

std::size_t removeLeftoverTemporaryFilesIn(const std::string& folder) { return removeLeftovers(folder, nullptr); }

std::size_t removeLeftoverTemporaryFilesBelow(const std::string& folder) {
  std::size_t removed = removeLeftovers(folder, nullptr);
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind)) removed += removeLeftovers(it->path().string(), nullptr);
  }
  return removed;
}

Result<Entry> attributes(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return posixError("attributes of", path, errno);
  return entryOf(path, fs::path(path).filename().string(), st);
}

namespace {

// A descriptor open for reading a file that is no folder, with its
// attributes in `st`.
Result<int> openForReading(const std::string& path, struct stat& st) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return posixError("open", path, errno);
  if (::fstat(fd, &st) != 0) {
    const int code = errno;
    ::close(fd);
    return posixError("open", path, code);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return posixError("read", path, EISDIR);
  }
  return fd;
}

// Reads the whole file into a container of bytes or of characters, straight
// into the result, sized as the file; a file that grows while it is read
// shows it past that size and is read to its end.
template <typename Container>
Result<Container> readWhole(const std::string& path) {
  struct stat st;
  auto opened = openForReading(path, st);
  if (!opened.ok()) return opened.error();
  const int fd = *opened;
  using Unit = typename Container::value_type;
  Container contents(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0, Unit{});
  std::size_t filled = 0;
  Unit more[4096];
  for (;;) {
    const bool atSize = filled == contents.size();
    ssize_t n = atSize ? ::read(fd, more, sizeof more) : ::read(fd, contents.data() + filled, contents.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      int code = errno;
      ::close(fd);
      return posixError("read", path, code);
    }
    if (n == 0) break;
    if (atSize) contents.insert(contents.end(), more, more + n);
    filled += static_cast<std::size_t>(n);
  }
  ::close(fd);
  contents.resize(filled);
  return contents;
}

}  // namespace

Result<Bytes> read(const std::string& path) { return readWhole<Bytes>(path); }

// Read as text directly, not through a copy of the bytes: the text files
// read at start-up (the demo's replies) are large.
Result<std::string> readText(const std::string& path) { return readWhole<std::string>(path); }

Result<BlockReader> BlockReader::open(const std::string& path) {
  struct stat st;
  auto opened = openForReading(path, st);
  if (!opened.ok()) return opened.error();
  return BlockReader(*opened, path);
}

BlockReader::BlockReader(BlockReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

BlockReader& BlockReader::operator=(BlockReader&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

BlockReader::~BlockReader() {
  if (fd_ >= 0) ::close(fd_);
}

Result<std::size_t> BlockReader::appendTo(std::string& text, std::size_t most) {
  const std::size_t before = text.size();
  text.resize(before + most);
  for (;;) {
    const ssize_t n = ::read(fd_, text.data() + before, most);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int code = errno;
      text.resize(before);
      return posixError("read", path_, code);
    }
    text.resize(before + static_cast<std::size_t>(n));
    return static_cast<std::size_t>(n);
  }
}

Result<void> writeAtomically(const std::string& path, const Bytes& bytes, unsigned permissions) {
  return writeAtomicallyRaw(path, bytes.data(), bytes.size(), permissions);
}

Result<void> writeAtomically(const std::string& path, const std::string& text) {
  return writeAtomicallyRaw(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

Result<void> writeCacheFile(const std::string& path, const Bytes& bytes) {
  return writeAtomicallyRaw(path, bytes.data(), bytes.size(), 0644, Sync::kNone);
}

Result<void> writeCacheFile(const std::string& path, const std::string& text) {
  return writeAtomicallyRaw(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), 0644,
                            Sync::kNone);
}

namespace {

Result<void> writePrivatelyRaw(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const fs::path target(path);
  if (target.has_parent_path()) {
    const std::string folder = target.parent_path().string();
    if (auto made = createDirectory(folder); !made) return made.error();
    // A folder of another owner (a shared temporary folder) cannot be
    // narrowed; the file itself still is the owner's alone.
    (void)::chmod(folder.c_str(), 0700);
  }
  return writeAtomicallyRaw(path, data, size, 0600);
}

}  // namespace

Result<void> writePrivately(const std::string& path, const Bytes& bytes) {
  return writePrivatelyRaw(path, bytes.data(), bytes.size());
}

Result<void> writePrivately(const std::string& path, const std::string& text) {
  return writePrivatelyRaw(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

namespace {

// How a handed-over write is made: writeAtomically, writePrivately or
// writeCacheFile.
enum class LaterKind { kDurable, kPrivate, kCache };

// What the writer was handed and has not taken yet: the newest bytes of each
// path.
struct LaterWrite {
  Bytes bytes;
  LaterKind kind = LaterKind::kDurable;
  std::function<void(const Error&)> failed;
};

struct LaterWrites {
  std::mutex mutex;
  std::map<std::string, LaterWrite> waiting;
  // The path the writer is writing now; empty between writes.
  std::string writing;
};

LaterWrites& laterWrites() {
  static LaterWrites* const writes = new LaterWrites;
  return *writes;
}

// Never destroyed: a write may still be on its way while the process ends.
SerialQueue& laterWriter() {
  static SerialQueue* const queue = new SerialQueue("sandbox.writer");
  return *queue;
}

void handOver(const std::string& path, LaterWrite write) {
  LaterWrites& writes = laterWrites();
  {
    std::lock_guard lock(writes.mutex);
    auto [it, first] = writes.waiting.insert_or_assign(path, std::move(write));
    // A write of the path is already queued and takes these bytes.
    if (!first) return;
  }
  laterWriter().async([path] {
    LaterWrite write;
    {
      std::lock_guard lock(laterWrites().mutex);
      auto it = laterWrites().waiting.find(path);
      if (it == laterWrites().waiting.end()) return;
      write = std::move(it->second);
      laterWrites().waiting.erase(it);
      laterWrites().writing = path;
    }
    Result<void> written = write.kind == LaterKind::kPrivate ? writePrivately(path, write.bytes)
                           : write.kind == LaterKind::kCache ? writeCacheFile(path, write.bytes)
                                                              : writeAtomically(path, write.bytes);
    {
      std::lock_guard lock(laterWrites().mutex);
      laterWrites().writing.clear();
    }
    if (!written && write.failed) write.failed(written.error());
  });
}

}  // namespace

void writeLater(const std::string& path, Bytes bytes, bool privately, std::function<void(const Error&)> failed) {
  handOver(path, {std::move(bytes), privately ? LaterKind::kPrivate : LaterKind::kDurable, std::move(failed)});
}

void writeCacheFileLater(const std::string& path, Bytes bytes, std::function<void(const Error&)> failed) {
  handOver(path, {std::move(bytes), LaterKind::kCache, std::move(failed)});
}

void waitForLaterWrites() {
  if (laterWriter().isCurrent()) return;
  laterWriter().sync([] {});
}

void waitForLaterWrite(const std::string& path) {
  {
    LaterWrites& writes = laterWrites();
    std::lock_guard lock(writes.mutex);
    if (!writes.waiting.count(path) && writes.writing != path) return;
  }
  waitForLaterWrites();
}

}  // namespace kelvo::Files
