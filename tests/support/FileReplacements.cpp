#include "support/FileReplacements.h"

#include <filesystem>
#include <string_view>

#include <sys/inotify.h>
#include <unistd.h>

#include "support/InotifyEvents.h"

namespace kelvo::testing {

FileReplacements::FileReplacements(const std::string& path)
    : name_(std::filesystem::path(path).filename().string()) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  if (inotify_add_watch(fd_, std::filesystem::path(path).parent_path().c_str(), IN_MOVED_FROM) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FileReplacements::~FileReplacements() {
  if (fd_ >= 0) ::close(fd_);
}

long FileReplacements::count() {
  if (fd_ < 0) return -1;
  readInotifyEvents(fd_, [this](const inotify_event& event) {
    // The kernel merges identical events in a row, so two renames onto the
    // file could count once; the temporary files moved away have names of
    // their own.
    if (event.len > 0 && std::string_view(event.name).starts_with(name_ + ".tmp-")) ++count_;
  });
  return count_;
}

}  // namespace kelvo::testing
