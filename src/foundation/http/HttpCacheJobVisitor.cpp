#include "foundation/http/HttpCacheJobVisitor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/http/HttpCacheManager.h"
#include "foundation/http/HttpGetCacheJob.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Files.h"

namespace kelvo {
namespace {

constexpr std::string_view kExtension = ".cache";
constexpr std::size_t kKeyLength = 40;
// Expiry dates are whole seconds kept in a double: beyond 2^53 they are no
// longer exact, and near 2^63 turning one back into an integer is undefined.
// No real expiry comes near either.
constexpr std::int64_t kMaxExpirySeconds = std::int64_t{1} << 53;

std::string indexKeyOf(const std::string& key, const std::string& domain) { return key + "_" + domain; }

std::optional<std::int64_t> integerOf(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool isHashedKey(std::string_view text) {
  if (text.size() != kKeyLength) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// "KEY#VERSION#EXPIRY#DOMAIN.cache". Only names the cache itself can have
// written count: anything else in the folder (a foreign file, a temporary
// file of an interrupted write) is not an entry and is left alone.
std::optional<HttpSaveCacheJob> parseFileName(std::string_view name) {
  if (name.size() <= kExtension.size() || !name.ends_with(kExtension)) return std::nullopt;
  std::string_view stem = name.substr(0, name.size() - kExtension.size());
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t hash = stem.find('#', start);
    parts.push_back(stem.substr(start, hash == std::string_view::npos ? std::string_view::npos : hash - start));
    if (hash == std::string_view::npos) break;
    start = hash + 1;
  }
  if (parts.size() != 4 || !isHashedKey(parts[0])) return std::nullopt;
  auto version = integerOf(parts[1]);
  auto expiry = integerOf(parts[2]);
  if (!version || !expiry || *expiry > kMaxExpirySeconds || *expiry < -kMaxExpirySeconds) return std::nullopt;
  HttpSaveCacheJob entry;
  entry.key = std::string(parts[0]);
  entry.version = *version;
  entry.expired = static_cast<double>(*expiry);
  entry.domain = std::string(parts[3]);
  return entry;
}

// A domain is a user id; one that would leave the folder or break the name
// scheme cannot be stored.
bool isStorableDomain(const std::string& domain) {
  return domain.find_first_of(std::string_view("/#\0", 3)) == std::string::npos;
}

// The expiry as the name holds it; a caller's lifetime that is not a number
// or lies past the limit is written as the limit.
std::int64_t expirySecondsOf(double expired) {
  constexpr auto kLimit = static_cast<double>(kMaxExpirySeconds);
  if (std::isnan(expired)) return 0;
  return static_cast<std::int64_t>(std::clamp(expired, -kLimit, kLimit));
}

std::string fileNameOf(const HttpSaveCacheJob& entry) {
  return entry.key + "#" + std::to_string(entry.version) + "#" + std::to_string(expirySecondsOf(entry.expired)) +
         "#" + entry.domain + std::string(kExtension);
}

}  // namespace

HttpCacheJobVisitor::HttpCacheJobVisitor(std::string cachesDocumentPath, std::function<void()> afterWriteForTesting)
    : cachesDocumentPath_(std::move(cachesDocumentPath)),
      afterWriteForTesting_(std::move(afterWriteForTesting)),
      random_(std::random_device{}()) {
  loadCaches();
}

std::uint64_t HttpCacheJobVisitor::totalCacheSize() const {
  std::lock_guard lock(mutex_);
  return totalCacheSize_;
}

void HttpCacheJobVisitor::loadCaches() {
  if (!Files::isDirectory(cachesDocumentPath_)) {
    // A failure (a file in the folder's place) leaves the cache empty: every
    // write then fails and every read answers nothing.
    (void)Files::createDirectory(cachesDocumentPath_);
    return;
  }
  // Bodies of writes a crash or kill cut short: up to an entry's size each,
  // and counted nowhere else.
  Files::removeLeftoverTemporaryFilesIn(cachesDocumentPath_);
  auto names = Files::listNames(cachesDocumentPath_);
  if (!names) return;
  const double now = currentDate();
  Doomed doomed;
  std::lock_guard lock(mutex_);  // nobody else sees the index yet; held for form
  for (const auto& name : *names) {
    auto entry = parseFileName(name);
    if (!entry) continue;
    const std::string path = filePath(*entry);
    auto attributes = Files::attributes(path);
    if (!attributes || attributes->isDirectory) continue;
    // An empty or oversized file under an entry's name was not written by
    // the cache (writes are atomic and capped): it is deleted, never served.
    if (entry->expired < now || attributes->size == 0 || attributes->size > HttpCacheManager::kMaxEntryBytes) {
      (void)Files::remove(path);
      continue;
    }
    entry->size = attributes->size;
    // Two files of one key and domain are left by a write interrupted before
    // it removed the older file; the later expiry is the later write.
    if (auto found = caches_.find(indexKeyOf(entry->key, entry->domain)); found != caches_.end()) {
      if (found->second.expired >= entry->expired) {
        (void)Files::remove(path);
        continue;
      }
      removeCacheJob(found, doomed);
    }
    saveCacheJob(std::move(*entry), doomed);
  }
  deleteFiles(doomed);
}

void HttpCacheJobVisitor::visitSaveCacheJob(HttpSaveCacheJob& job) {
  Bytes body = std::exchange(job.cached, Bytes());
  if (!isStorableDomain(job.domain)) return;
  const std::string path = filePath(job);
  // Written and renamed into place before the index knows of it: a reader
  // meanwhile still finds the earlier entry, whose file stays until the index
  // has let it go.
  if (!Files::writeCacheFile(path, body)) return;
  if (afterWriteForTesting_) afterWriteForTesting_();
  Doomed doomed;
  {
    std::lock_guard lock(mutex_);
    if (auto found = caches_.find(indexKeyOf(job.key, job.domain)); found != caches_.end()) {
      if (filePath(found->second) == path) {
        // The new file has replaced the old one under the same name.
        totalCacheSize_ -= found->second.size;
        caches_.erase(found);
      } else {
        removeCacheJob(found, doomed);
      }
    }
    saveCacheJob(job, doomed);
  }
  deleteFiles(doomed);
}

std::optional<Bytes> HttpCacheJobVisitor::visitGetCacheJob(HttpGetCacheJob& job) {
  // A file can go between the look-up and the read: a write moved the entry
  // to a new name, or the thinning removed it. Looking again finds the entry
  // that replaced it, or none; the same path twice means the file is gone.
  constexpr int kLookUps = 4;
  std::optional<Bytes> answer;
  std::string tried;
  for (int lookUp = 0; lookUp < kLookUps; ++lookUp) {
    Doomed doomed;
    std::optional<std::string> path;
    {
      std::lock_guard lock(mutex_);
      path = lookUpEntry(job, doomed);
    }
    deleteFiles(doomed);
    if (!path || *path == tried) break;
    if (auto bytes = Files::read(*path)) {
      answer = std::move(*bytes);
      break;
    }
    tried = std::move(*path);
  }
  if (!job.handler) return answer;
  // The handler goes to the main queue whole: a copy left in the job would
  // end on this thread, with whatever screen it holds the last reference to.
  dispatchMainAsync(
      [handler = std::move(job.handler), answer = std::move(answer)]() mutable { handler(std::move(answer)); });
  return std::nullopt;
}

std::optional<std::uint64_t> HttpCacheJobVisitor::storedSize(const HttpGetCacheJob& job) const {
  std::lock_guard lock(mutex_);
  auto found = caches_.find(indexKeyOf(job.key, job.domain));
  if (found == caches_.end()) return std::nullopt;
  return found->second.size;
}

std::optional<std::string> HttpCacheJobVisitor::lookUpEntry(const HttpGetCacheJob& job, Doomed& doomed) {
  auto found = caches_.find(indexKeyOf(job.key, job.domain));
  if (found == caches_.end()) return std::nullopt;
  const HttpSaveCacheJob& entry = found->second;
  if (entry.expired < currentDate() || entry.version < job.version) {
    // Entries stored by a later build are still served.
    removeCacheJob(found, doomed);
    return std::nullopt;
  }
  return filePath(entry);
}

void HttpCacheJobVisitor::saveCacheJob(HttpSaveCacheJob entry, Doomed& doomed) {
  totalCacheSize_ += entry.size;
  std::string indexKey = indexKeyOf(entry.key, entry.domain);
  caches_.insert_or_assign(std::move(indexKey), std::move(entry));
  keepCacheDiskSize(doomed);
}

void HttpCacheJobVisitor::keepCacheDiskSize(Doomed& doomed) {
  if (totalCacheSize_ > HttpCacheManager::kMaxTotalBytes) clearCacheFromDisk(doomed);
}

// A random, size-weighted pass aimed at 30 % of the bytes. Every entry passed
// over raises the amount still to remove, so about half of the bytes go on
// average; the entry just added may be among them.
void HttpCacheJobVisitor::clearCacheFromDisk(Doomed& doomed) {
  if (caches_.empty()) return;
  auto need = static_cast<std::int64_t>(static_cast<double>(totalCacheSize_) * 0.3);
  auto remaining = static_cast<std::int64_t>(totalCacheSize_);
  for (auto it = caches_.begin(); it != caches_.end();) {
    if (need < 1) break;
    const auto size = static_cast<std::int64_t>(it->second.size);
    // `remaining` is never below the unvisited sizes, so it is positive
    // whenever the modulo is taken.
    const bool goes = need >= remaining || static_cast<std::int64_t>(random_() % static_cast<std::uint64_t>(remaining)) < need;
    if (goes) {
      need -= size;
      remaining -= size;
      it = removeCacheJob(it, doomed);
    } else {
      need += size;
      ++it;
    }
  }
}

HttpCacheJobVisitor::Index::iterator HttpCacheJobVisitor::removeCacheJob(Index::iterator entry, Doomed& doomed) {
  totalCacheSize_ -= entry->second.size;
  doomed.push_back(filePath(entry->second));
  return caches_.erase(entry);
}

void HttpCacheJobVisitor::deleteFiles(const Doomed& doomed) {
  for (const auto& path : doomed) (void)Files::remove(path);
}

std::string HttpCacheJobVisitor::filePath(const HttpSaveCacheJob& entry) const {
  return cachesDocumentPath_ + "/" + fileNameOf(entry);
}

}  // namespace kelvo
