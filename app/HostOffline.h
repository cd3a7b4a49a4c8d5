// Keeps the client's traffic on this machine while it talks to the demo
// server: a loopback proxy that every request to another host goes through,
// which refuses it and records the host asked for. The HTTP client and the
// web engine both take it (the process's "http_proxy", "https_proxy" and
// "no_proxy"), so neither looks a name up: only 127.0.0.1 and localhost are
// reached directly. One name may be forwarded instead: the demo server's own
// name, whose addresses a client keeps across runs while the server's port
// changes. Made and dropped on the main thread; the proxy serves on a thread
// of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"

namespace kelvo::host {

class OfflineGuard {
 public:
  OfflineGuard();
  // Stops the proxy and restores the proxy settings it replaced.
  ~OfflineGuard();
  OfflineGuard(const OfflineGuard&) = delete;
  OfflineGuard& operator=(const OfflineGuard&) = delete;

  // Listens on 127.0.0.1 and points the process's proxy settings at it.
  // Before the web engine starts (it reads them once).
  Result<void> start();

  // Plain requests for `host` (any port) go to 127.0.0.1:`port` from now on,
  // one request a connection; 0 stops forwarding. Any thread.
  void forward(const std::string& host, int port);

  // The hosts asked for, in arrival order ("name:port" for a tunnel, the
  // name for a plain request), each once.
  std::vector<std::string> refusedHosts() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvo::host
