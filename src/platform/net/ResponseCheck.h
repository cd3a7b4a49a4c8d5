// One of a request manager's reply checks: the status codes and content
// types it accepts. A manager holds a list of them and accepts a reply when
// ANY check of the list accepts it (the compound check). A plain value.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"

namespace kelvo {

struct HttpResponse;

struct ResponseCheck {
  // Acceptable status codes, both ends included.
  int minStatus = 200;
  int maxStatus = 299;
  // Acceptable MIME types, lower-case, without parameters ("text/html");
  // empty accepts any type.
  std::set<std::string> contentTypes;

  // 200-299 with "application/json", "text/json" and "text/javascript".
  static ResponseCheck json();
  // 200-299 with the common image types (PNG, JPEG, GIF, TIFF, BMP, icons, WebP).
  static ResponseCheck image();

  bool acceptsStatus(int statusCode) const;
  // A reply with no Content-Type passes only when its body is empty: there
  // is then nothing whose type could be wrong.
  bool acceptsContentType(const std::string& mimeType, bool bodyIsEmpty) const;

  // Whether `checks` accept the reply: any one check that accepts both the
  // status and the content type suffices; an empty list accepts everything.
  // A refusal is an error of URLError::kResponseDomain: kBadServerResponse
  // when no check accepts the status, else kCannotDecodeContentData (the
  // status was fine for some check but no such check takes the type).
  static Result<void> validate(const std::vector<ResponseCheck>& checks, const HttpResponse& response,
                               bool bodyIsEmpty);
};

}  // namespace kelvo
