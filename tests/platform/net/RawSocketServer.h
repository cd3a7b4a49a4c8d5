// A loopback TCP server for replies no HTTP server library would send: it
// answers every connection with fixed bytes, then closes it or holds it open
// until the server stops. One connection at a time, on a thread of its own.
// Held by value by a test.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace kelvo::testing {

class RawSocketServer {
 public:
  // `reply` goes out once the request's headers are read; with
  // `holdConnection` the connection then stays open and silent.
  RawSocketServer(std::string reply, bool holdConnection);
  // Stops.
  ~RawSocketServer();
  RawSocketServer(const RawSocketServer&) = delete;
  RawSocketServer& operator=(const RawSocketServer&) = delete;

  // Closes the listening socket and any held connection; waits for the thread.
  void stop();
  // "http://127.0.0.1:PORT" + `path`.
  std::string url(const std::string& path) const;
  // Connections answered so far.
  int answered() const { return answered_; }

 private:
  void serve();
  // Waits until `fd` is readable or the server stops; false when stopping.
  bool waitReadable(int fd) const;

  const std::string reply_;
  const bool hold_;
  int listenFd_ = -1;
  int port_ = 0;
  int wakeFds_[2] = {-1, -1};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

}  // namespace kelvo::testing
