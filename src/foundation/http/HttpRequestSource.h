// The live state of one transfer, or of one read of the response cache:
// what the handlers read (body, state, error, HTTP response, byte counts).
// Created by the HTTP client per transfer (or by the request service for a
// cache read), owned by the observable that files it; the client writes it
// while the transfer runs. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/Result.h"
#include "platform/net/HttpResponse.h"

namespace kelvo {

class HttpRequestSource {
 public:
  static constexpr std::uint64_t kRunning = 0;
  static constexpr std::uint64_t kDone = 1;
  static constexpr std::uint64_t kFailed = 2;
  // Answered from the response cache; also set while the cache is read.
  static constexpr std::uint64_t kCached = 3;

  // The observable key under which the request service files the request.
  std::string key;
  // The URL sent; for a cache read the task's target.
  std::string url;
  // The request values.
  Value value;
  // The transport error of a failed transfer.
  std::optional<Error> error;
  std::uint64_t requestState = kRunning;
  // Expected reply length as last reported; -1 while it is unknown.
  std::int64_t totalReceiveBytes = -1;
  // Reply bytes received so far; at the end the body length.
  std::int64_t receiveBytes = 0;
  // 0 to 1.
  float receiveProgress = 0;
  // The body so far, the whole body at the end (also of a failed transfer),
  // or the cached body.
  Bytes receiveData;
  std::int64_t totalpostBytes = 0;
  std::int64_t postBytes = 0;
  float postProgress = 0;
  // The bytes of the multipart part, when the request has one (the part's
  // own, not a copy); null otherwise.
  std::shared_ptr<const Bytes> postData;
  // Status and headers of the reply; status 0 before the reply began.
  HttpResponse httpResponse;
};

}  // namespace kelvo
