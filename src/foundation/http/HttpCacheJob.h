// A unit of work for the response cache's worker: the hashed cache key, the
// build version and the user domain it concerns. Made by HttpCacheManager on
// the caller's thread, then handed to the worker, which passes it to the
// index (HttpCacheJobVisitor) through acceptVisitor. Plain value; not shared
// between threads once queued.
#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

class HttpCacheJobVisitor;

class HttpCacheJob {
 public:
  virtual ~HttpCacheJob() = default;

  // Hands the job to the visitor's operation for its kind; nothing here.
  virtual void acceptVisitor(HttpCacheJobVisitor& visitor) { (void)visitor; }

  // 40 lower-case hex digits (the SHA-1 of the request's GET form) once
  // queued.
  std::string key;
  std::int64_t version = 0;
  std::string domain;
};

}  // namespace kelvo
