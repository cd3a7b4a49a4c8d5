/*
 * Runs a loopback HTTP proxy on its own thread and points the process's proxy variables at it, so
 * outgoing requests arrive here instead of leaving the machine. start() binds a free port and
 * starts serve(). serve() hands each accepted connection to refuse(). refuse() reads the request
 * head and answers 403, recording the host, unless forward() named that host; such a request goes
 * to a relay thread bound for a loopback port instead. A byte the destructor writes to the wake
 * pipe ends serve() and every relay, after which the threads are joined, descriptors closed and
 * replaced environment values put back.
 */
#include "HostOffline.h"

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kelvo::host {
namespace {

// start() sets all five: the three proxy names get the proxy's address, the two no_proxy spellings
// the loopback exemption list, and the destructor restores each.
constexpr const char* kProxyVariables[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"};
// Cap on the head refuse() reads; a head still lacking its blank line at 16 KiB is judged on what
// arrived.
constexpr std::size_t kMostHeaderBytes = 16 * 1024;

// The host a proxy request names: a tunnel's "CONNECT name:port", else the
// host of an absolute address ("GET http://name/path"), else its Host
// header.
std::string hostAskedFor(const std::string& head) {
  const auto lineEnd = head.find("\r\n");
  const std::string line = head.substr(0, lineEnd);
  const auto space = line.find(' ');
  if (space == std::string::npos) return "?";
  const std::string method = line.substr(0, space);
  std::string target = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
  if (method == "CONNECT") return target;
  if (auto scheme = target.find("://"); scheme != std::string::npos) {
    target = target.substr(scheme + 3);
    return target.substr(0, target.find_first_of("/?#"));
  }
  return target;
}

// The name of "name:port" or "name".
std::string withoutPort(const std::string& host) { return host.substr(0, host.rfind(':')); }

// `head` (a proxy request's head) as the origin server takes it: the path
// alone on the request line, and the connection closed after the reply, so
// that the next request on it comes back to the proxy.
std::string forOrigin(const std::string& head) {
  const auto lineEnd = head.find("\r\n");
  std::string line = head.substr(0, lineEnd);
  if (const auto scheme = line.find("://"); scheme != std::string::npos) {
    const auto path = line.find_first_of("/ ", scheme + 3);
    std::string rest = path == std::string::npos ? std::string() : line.substr(path);
    if (rest.empty() || rest[0] == ' ') rest = "/" + rest;
    line = line.substr(0, line.find(' ') + 1) + rest;
  }
  std::string out = line + "\r\n";
  // Header lines are copied up to the blank line minus the connection-control ones, so the
  // Connection: close appended last is the only one the server sees.
  std::istringstream fields(head.substr(lineEnd + 2));
  for (std::string field; std::getline(fields, field);) {
    if (!field.empty() && field.back() == '\r') field.pop_back();
    if (field.empty()) break;
    std::string name = field.substr(0, field.find(':'));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "connection" || name == "proxy-connection" || name == "keep-alive") continue;
    out += field + "\r\n";
  }
  return out + "Connection: close\r\n\r\n";
}

// Loops because send may take only part of the buffer; MSG_NOSIGNAL turns a closed peer into an
// error return instead of SIGPIPE, and any return of zero or less gives false.
bool sendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

struct OfflineGuard::Impl {
  int listener = -1;
  // Nothing ever reads this pipe, so after the destructor's single byte its read end stays
  // readable and wakes serve() and every relay's poll at once.
  int wake[2] = {-1, -1};
  std::thread thread;
  mutable std::mutex mutex;
  std::vector<std::string> refused;  // guarded by mutex
  std::string forwardedHost;         // guarded by mutex
  int forwardedPort = 0;             // guarded by mutex
  std::vector<std::thread> relays;   // guarded by mutex
  // Each variable start() set, paired with its earlier value or nullopt when it was unset, in the
  // order set.
  std::vector<std::pair<const char*, std::optional<std::string>>> replaced;

  // Runs on the serve thread, so while it waits for a head, up to two seconds per read, no other
  // connection is accepted.
  void refuse(int connection) {
    std::string head;
    char buffer[2048];
    pollfd p{connection, POLLIN, 0};
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMostHeaderBytes) {
      if (::poll(&p, 1, 2000) <= 0) break;
      const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      head.append(buffer, static_cast<std::size_t>(n));
    }
    // An empty head (peer closed or silent) gets the 403 but no record. Tunnels are never
    // forwarded; a plain request whose host, port stripped, equals the forwarded name goes to a
    // relay thread that takes over the connection, so this returns without replying or closing.
    if (!head.empty()) {
      const std::string host = hostAskedFor(head);
      const bool tunnel = head.starts_with("CONNECT ");
      std::lock_guard lock(mutex);
      if (!tunnel && forwardedPort > 0 && withoutPort(host) == forwardedHost) {
        const int port = forwardedPort;
        relays.emplace_back([this, connection, port, head = std::move(head)] { relay(connection, port, head); });
        return;
      }
      if (std::find(refused.begin(), refused.end(), host) == refused.end()) refused.push_back(host);
    }
    // Content-Length 29 is the body line's length; sizeof minus one leaves out the literal's
    // terminating zero.
    static constexpr char kReply[] =
        "HTTP/1.1 403 Forbidden\r\nContent-Type: text/plain\r\nContent-Length: 29\r\nConnection: close\r\n\r\n"
        "no traffic off this machine.\n";
    (void)!::send(connection, kReply, sizeof kReply - 1, MSG_NOSIGNAL);
    ::close(connection);
  }

  // Passes the request begun in `head` to 127.0.0.1:`port` and its reply
  // back, until the server closes or the guard stops.
  void relay(int client, int port, const std::string& head) {
    const int upstream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // Body bytes that arrived along with the head follow the rewritten head, so nothing already
    // read from the client is lost.
    const auto headEnd = head.find("\r\n\r\n");
    const std::string start = forOrigin(head) + (headEnd == std::string::npos ? "" : head.substr(headEnd + 4));
    if (upstream < 0 || ::connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        !sendAll(upstream, start.data(), start.size())) {
      static constexpr char kReply[] =
          "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      (void)sendAll(client, kReply, sizeof kReply - 1);
    } else {
      pollfd fds[3] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}, {wake[0], POLLIN, 0}};
      char buffer[16 * 1024];
      for (;;) {
        if (::poll(fds, 3, -1) < 0) {
          if (errno == EINTR) continue;
          break;
        }
        if (fds[2].revents) break;
        if (fds[1].revents) {
          const ssize_t n = ::recv(upstream, buffer, sizeof buffer, 0);
          if (n <= 0 || !sendAll(client, buffer, static_cast<std::size_t>(n))) break;
        }
        if (fds[0].revents) {
          const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
          // End of client input half-closes the upstream write side so the server sees the request
          // end and can still reply; a negative fd makes poll skip the client from then on.
          if (n <= 0) {
            ::shutdown(upstream, SHUT_WR);
            fds[0].fd = -1;
          } else if (!sendAll(upstream, buffer, static_cast<std::size_t>(n))) {
            break;
          }
        }
      }
    }
    if (upstream >= 0) ::close(upstream);
    ::close(client);
  }

  void serve() {
    pollfd fds[2] = {{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
    for (;;) {
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents) return;
      const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection >= 0) refuse(connection);
    }
  }
};

OfflineGuard::OfflineGuard() : impl_(std::make_unique<Impl>()) {}

OfflineGuard::~OfflineGuard() {
  // Joinable only once start() created the thread; serve() is joined before the relays so no relay
  // is added while they are joined.
  if (impl_->thread.joinable()) {
    (void)!::write(impl_->wake[1], "x", 1);
    impl_->thread.join();
  }
  for (auto& relay : impl_->relays) relay.join();
  for (int fd : {impl_->listener, impl_->wake[0], impl_->wake[1]}) {
    if (fd >= 0) ::close(fd);
  }
  for (const auto& [name, value] : impl_->replaced) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
}

Result<void> OfflineGuard::start() {
  const auto failed = [](const std::string& what) {
    return makeError("KelvoHost", 1, "cannot start the loopback proxy: " + what + ": " + std::strerror(errno));
  };
  impl_->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (impl_->listener < 0) return failed("socket");
  // The zeroed address leaves port 0, so the system picks a free port, which getsockname reads
  // back into address.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(impl_->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return failed("bind");
  if (::listen(impl_->listener, SOMAXCONN) != 0) return failed("listen");
  if (::getsockname(impl_->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) return failed("name");
  // On an early return the descriptors already opened stay in impl_, and the destructor closes
  // them.
  if (::pipe2(impl_->wake, O_CLOEXEC) != 0) return failed("pipe");
  // The thread holds the raw Impl pointer, which stays valid because the destructor joins the
  // thread before impl_ is freed.
  impl_->thread = std::thread([impl = impl_.get()] { impl->serve(); });

  const std::string proxy = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  const auto replace = [this](const char* name, const char* value) {
    const char* old = std::getenv(name);
    impl_->replaced.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name, value, 1);
  };
  for (const char* name : kProxyVariables) {
    const bool exempt = std::strcmp(name, "no_proxy") == 0 || std::strcmp(name, "NO_PROXY") == 0;
    replace(name, exempt ? "127.0.0.1,localhost" : proxy.c_str());
  }
  // The web engine's pages go through the proxy it is given; its processes
  // would still ask the system's proxy lookup now and then, which resolves
  // the name it is asked about to match it against the exempt addresses: a
  // name server query off the machine. That lookup answers "no proxy" here,
  // asking nothing.
  replace("GIO_USE_PROXY_RESOLVER", "dummy");
  return {};
}

// Port 0 turns forwarding off because refuse() forwards only when the port is above zero.
void OfflineGuard::forward(const std::string& host, int port) {
  std::lock_guard lock(impl_->mutex);
  impl_->forwardedHost = host;
  impl_->forwardedPort = port;
}

// A copy taken under the lock, so the caller's vector does not change as the serve thread adds
// hosts.
std::vector<std::string> OfflineGuard::refusedHosts() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->refused;
}

}  // namespace kelvo::host
