// The HTTP response of a transfer: final status, headers and the URL it came
// from once redirects were followed. A plain value, copied freely; built on
// the network thread and read on the main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo {

struct HttpResponse {
  using Headers = std::vector<std::pair<std::string, std::string>>;

  // The URL that answered (after redirects).
  std::string url;
  // 0 while no response has arrived.
  int statusCode = 0;
  // Header names as the server sent them, in arrival order; the final
  // response's only, when redirects were followed.
  Headers headers;
  // The body length the server declared, in bytes; -1 when unknown, and when
  // the body is content-encoded (the declared length then counts encoded
  // bytes, not the decoded ones the transfer delivers).
  std::int64_t expectedContentLength = -1;

  // The first value of `name` (case-insensitive); nullopt when absent.
  std::optional<std::string> header(std::string_view name) const;
  // Every value of `name` (case-insensitive), in arrival order.
  std::vector<std::string> headerValues(std::string_view name) const;
  // The Content-Type without its parameters, lower-cased ("application/json");
  // empty when the reply has none.
  std::string mimeType() const;
};

}  // namespace kelvo
