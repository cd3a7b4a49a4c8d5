// One request as the loopback fixture server received it, with its query,
// cookies, URL-form fields and multipart parts already taken apart. A plain
// value: the server records a copy of each and hands out copies, so tests
// read them on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo::testing {

struct RecordedRequest {
  using Pairs = std::vector<std::pair<std::string, std::string>>;

  struct Part {
    std::string name;
    std::string filename;     // empty when the part names no file
    std::string contentType;  // empty when the part has none
    std::string data;         // the part's bytes exactly
  };

  std::string method;
  // The request target as on the request line: path and query, still escaped.
  std::string target;
  // The target up to "?", still escaped.
  std::string path;
  // The target after "?", exactly as sent; empty when there is none.
  std::string query;
  // `query` split at "&" and "=", percent-decoded with "+" as space, in order.
  Pairs queryParams;
  // Header names as sent. Grouped by name (the server library does not keep
  // arrival order across names); repeats of one name keep their order.
  Pairs headers;
  // From every Cookie header, in order; values as sent (not decoded).
  Pairs cookies;
  // The body bytes as sent, after chunked transfer coding is undone and
  // before any Content-Encoding is: a gzip-encoded body stays compressed.
  std::string body;
  // For an application/x-www-form-urlencoded body: its fields decoded like
  // `queryParams`, in order.
  Pairs formFields;
  // For a multipart/form-data body: its parts in order. Parsing stops at the
  // first malformed delimiter; `body` keeps everything.
  std::vector<Part> parts;

  // The first value under `name`, which is matched case-insensitively for
  // headers and exactly for the rest; nullopt when absent.
  std::optional<std::string> header(std::string_view name) const;
  std::optional<std::string> queryParam(std::string_view name) const;
  std::optional<std::string> cookie(std::string_view name) const;
  std::optional<std::string> formField(std::string_view name) const;
  // The first part named `name`; nullptr when there is none. Valid while
  // this record lives.
  const Part* part(std::string_view name) const;

  // A record of a request, parsing target, cookies and body as above.
  static RecordedRequest parse(std::string method, std::string target, Pairs headers, std::string body);
};

}  // namespace kelvo::testing
