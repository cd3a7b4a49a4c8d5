// Reads the file events waiting on a non-blocking inotify descriptor and
// hands each to `each`, until none is left.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

namespace kelvo::testing {

template <typename Each>
void readInotifyEvents(int fd, Each&& each) {
  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) return;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      each(*event);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

}  // namespace kelvo::testing
