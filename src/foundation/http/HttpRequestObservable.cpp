#include "foundation/http/HttpRequestObservable.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "foundation/ExceptionGuard.h"
#include "foundation/http/HttpRequestObserver.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/log/KXLog.h"

namespace kelvo {

std::string httpRequestObserverKey(const void* object) {
  // The text "%p" gives, made without a formatted print: every request
  // makes one or two of these.
  if (!object) return "(nil)";
  char text[2 + 2 * sizeof(std::uintptr_t)] = {'0', 'x'};
  const auto written = std::to_chars(text + 2, text + sizeof text, reinterpret_cast<std::uintptr_t>(object), 16);
  return std::string(text, written.ptr);
}

HttpRequestObservable::HttpRequestObservable() = default;
HttpRequestObservable::~HttpRequestObservable() = default;

void HttpRequestObservable::addObserver(std::shared_ptr<HttpRequestObserver> observer, const void* object) {
  if (!object) return;
  std::string key = httpRequestObserverKey(object);
  const bool present = std::any_of(observers_.begin(), observers_.end(),
                                   [&](const auto& entry) { return entry.first == key; });
  if (present) {
    KXLog("已存在该对象的监听器");
    return;
  }
  observers_.emplace_back(std::move(key), std::move(observer));
}

void HttpRequestObservable::removeObserver(const void* object) {
  if (!object) return;
  const std::string key = httpRequestObserverKey(object);
  std::erase_if(observers_, [&](const auto& entry) { return entry.first == key; });
}

void HttpRequestObservable::notifyAllObservers() {
  const Observers snapshot = observers_;
  auto self = shared_from_this();
  for (const auto& entry : snapshot) {
    const auto& handler = entry.second->handler();
    if (!handler) continue;
    runGuarded([&] { handler(self); });
  }
}

}  // namespace kelvo
