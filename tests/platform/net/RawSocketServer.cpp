#include "RawSocketServer.h"

#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kelvo::testing {

RawSocketServer::RawSocketServer(std::string reply, bool holdConnection)
    : reply_(std::move(reply)), hold_(holdConnection) {
  if (pipe(wakeFds_) != 0) throw std::runtime_error("pipe failed");
  listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd_, 8) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot listen on loopback");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

RawSocketServer::~RawSocketServer() {
  stop();
  close(wakeFds_[0]);
  close(wakeFds_[1]);
}

void RawSocketServer::stop() {
  if (!thread_.joinable()) return;
  const char byte = 0;
  (void)!write(wakeFds_[1], &byte, 1);
  thread_.join();
  close(listenFd_);
}

std::string RawSocketServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool RawSocketServer::waitReadable(int fd) const {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) return false;
    if (fds[1].revents) return false;
    if (fds[0].revents) return true;
  }
}

void RawSocketServer::serve() {
  while (waitReadable(listenFd_)) {
    const int connection = accept(listenFd_, nullptr, nullptr);
    if (connection < 0) continue;
    std::string request;
    char buffer[4096];
    bool stopping = false;
    while (request.find("\r\n\r\n") == std::string::npos) {
      if (!waitReadable(connection)) {
        stopping = true;
        break;
      }
      const ssize_t n = read(connection, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    if (!stopping) {
      size_t sent = 0;
      while (sent < reply_.size()) {
        const ssize_t n = send(connection, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      ++answered_;
      // Held: wait (ignoring the client) until the server stops.
      if (hold_) {
        pollfd wake = {wakeFds_[0], POLLIN, 0};
        while (poll(&wake, 1, -1) < 0) {
        }
        stopping = true;
      }
    }
    close(connection);
    if (stopping) return;
  }
}

}  // namespace kelvo::testing
