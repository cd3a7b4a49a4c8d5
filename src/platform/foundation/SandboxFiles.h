// What the sandbox's stores need beyond the plain file operations (Files.h):
// files only their owner may read, for secrets, and the launch's sweep of
// what interrupted writes left. Free functions; thread-safe (stateless).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo::Files {

// writeAtomically for a file that holds a session, a token, a password
// digest or a login record: the file is 0600 and its folder 0700 (made so,
// or narrowed to it when it exists and is the process's own), so no other
// local user reads it.
Result<void> writePrivately(const std::string& path, const Bytes& bytes);
Result<void> writePrivately(const std::string& path, const std::string& text);

// A store's durable write that the calling thread does not wait for:
// writeAtomically (writePrivately with `privately`) on the sandbox's writer
// thread, which waits for the disk. Returns at once. Bytes handed over later
// for the same path replace those not written yet; writes of one path are
// made in the order given. `failed` (may be empty) runs on the writer thread
// with the error. Made for a store that keeps what it writes in memory and
// reads its file only when it opens: its open calls waitForLaterWrite(path)
// first, so a new instance reads what an earlier one handed over.
void writeLater(const std::string& path, Bytes bytes, bool privately = false,
                std::function<void(const Error&)> failed = {});
// writeCacheFile on the sandbox's writer thread, ordered and replaced as
// writeLater's: for a copy of what can be fetched again (a reply kept for the
// next launch) that a reply's handler would otherwise wait on the disk for.
// A reader of `path` calls waitForLaterWrite(path) first.
void writeCacheFileLater(const std::string& path, Bytes bytes, std::function<void(const Error&)> failed = {});
// Returns once every write handed over before has been written or has
// failed. The application calls it before it goes to the background or ends.
void waitForLaterWrites();
// As waitForLaterWrites, when a write of `path` is handed over and not made
// yet; at once otherwise (a store's open does not wait for other files).
void waitForLaterWrite(const std::string& path);

// removeLeftoverTemporaryFilesIn for `folder` and every folder below it
// (links not followed): the launch's sweep of what writes cut short by a
// kill left anywhere in the sandbox. Returns how many were removed.
std::size_t removeLeftoverTemporaryFilesBelow(const std::string& folder);

}  // namespace kelvo::Files
