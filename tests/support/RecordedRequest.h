// One request as the loopback fixture server received it, with its query,
// cookies, URL-form fields and multipart parts already taken apart. A plain
// value: the server records a copy of each and hands out copies, so tests
// read them on any thread. What is taken apart and what a record keeps are
// bounded (see parse() and kept()): a long run of uploads, or a body of a
// million empty fields, holds no more than a few requests' worth.
#pragma once

#include <cstddef>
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
    std::string data;         // the part's bytes exactly; empty when not kept
    std::size_t size = 0;     // the length of the part's bytes, kept or not
    std::string digest;       // their lower-case hex SHA-256, kept or not
  };

  // A body this long or shorter is kept whole in a record.
  static constexpr std::size_t kKeptBodyBytes = 64 * 1024;
  // Of a longer body, each part and form value this long or shorter is kept.
  // No field or part name is longer.
  static constexpr std::size_t kKeptFieldBytes = 4 * 1024;
  // The most query parameters, form fields and parts a request is taken
  // apart into, each of them.
  static constexpr std::size_t kMostFields = 10000;
  // The most a record holds in all, counted as footprint() counts it.
  static constexpr std::size_t kKeptRecordBytes = 256 * 1024;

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
  // Empty in a record that did not keep it (bodyKept).
  std::string body;
  bool bodyKept = true;
  // The body's length and its lower-case hex SHA-256, kept or not.
  std::size_t bodySize = 0;
  std::string bodyDigest;
  // For an application/x-www-form-urlencoded body: its fields decoded like
  // `queryParams`, in order.
  Pairs formFields;
  // For a multipart/form-data body: its parts in order. Parsing stops at the
  // first malformed delimiter; `body` keeps everything.
  std::vector<Part> parts;
  // What the lists above leave out of the request: parameters, fields and
  // parts past kMostFields or with a name longer than kKeptFieldBytes (a
  // part whose headers are longer than that), and in a record what did not
  // fit in kKeptRecordBytes (headers and cookies too). `body` has them all.
  std::size_t leftOut = 0;

  // The first value under `name`, which is matched case-insensitively for
  // headers and exactly for the rest; nullopt when absent.
  std::optional<std::string> header(std::string_view name) const;
  std::optional<std::string> queryParam(std::string_view name) const;
  std::optional<std::string> cookie(std::string_view name) const;
  std::optional<std::string> formField(std::string_view name) const;
  // The first part named `name`; nullptr when there is none. Valid while
  // this record lives.
  const Part* part(std::string_view name) const;

  // A record of a request, parsing target, cookies and body as above, in
  // one pass over each.
  static RecordedRequest parse(std::string method, std::string target, Pairs headers, std::string body);

  // What a server keeps of this request for the rest of its run: the body
  // when it is at most kKeptBodyBytes, else none of it and none of the
  // parts' bytes and form values longer than kKeptFieldBytes, which are
  // left empty (sizes and digests stay); then the headers, cookies, query
  // parameters, form fields and parts in that order while the record stays
  // within kKeptRecordBytes.
  RecordedRequest kept() const;
  // The bytes this value holds: its texts and, for each entry of its
  // lists, the entry itself.
  std::size_t footprint() const;
};

}  // namespace kelvo::testing
