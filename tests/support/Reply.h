// A canned reply of the loopback fixture server: status, headers, body, and
// the fault to play instead of a clean answer (a delay, a dropped connection,
// a cut body) or a gzip-encoded body. A plain value: tests and the
// application host build it and hand copies to FixtureServer's routes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

namespace kelvo::testing {

struct Reply {
  int status = 200;
  // Sent as the Content-Type header; no such header when empty.
  std::string contentType = "application/json; charset=utf-8";
  // Any bytes.
  std::string body;
  // Further headers, sent as given, byte for byte (any bytes but CR and LF,
  // UTF-8 or not). Content-Type, Content-Length and Content-Encoding come
  // from the fields above and do not belong here.
  std::vector<std::pair<std::string, std::string>> headers;
  // One Set-Cookie header each, in this order, byte for byte as `headers`.
  std::vector<std::string> setCookies;

  // Seconds the server waits before answering; stopping the server ends the
  // wait at once.
  double delaySeconds = 0;
  // The connection is closed with nothing sent back (the request is still
  // recorded). The other fields are ignored.
  bool closeWithoutReply = false;
  // Content-Length declares the whole body, but only this many bytes of it
  // are sent before the connection closes. Counts encoded bytes with `gzip`.
  std::optional<std::size_t> cutBodyAfter;
  // The body goes out gzip-compressed with "Content-Encoding: gzip".
  bool gzip = false;
  // `body` is gzip data already: it goes out as it stands, with
  // "Content-Encoding: gzip" (`gzip` is then ignored).
  bool bodyIsGzip = false;

  // `body` serialised compactly, as application/json.
  static Reply json(const Value& body, int status = 200);
  static Reply text(std::string body, std::string contentType = "text/plain; charset=utf-8", int status = 200);
  // A connection closed without a reply.
  static Reply closed();
  // A JSON reply of `depth` objects nested in one another
  // ({"a":{"a":{"a":0}}} for 3).
  static Reply nestedJson(std::size_t depth);
  // A gzip-encoded reply that is small on the wire but inflates to
  // `inflatedBytes` zero bytes.
  static Reply gzipBomb(std::size_t inflatedBytes);
  // Adds `count` Set-Cookie headers for distinct cookies ("c0=v0; Path=/",
  // "c1=v1; Path=/"...), each followed by `attributes` when not empty.
  Reply& addCookies(std::size_t count, const std::string& attributes = "Path=/");
};

}  // namespace kelvo::testing
