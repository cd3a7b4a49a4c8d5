// A stand-in response cache for the request service's tests: entries live in
// memory and reads wait until the test answers them, so a test decides when a
// cache answer arrives (and can make it arrive late).
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/http/HttpResponseCache.h"

namespace kelvo::testing {

class FakeResponseCache : public HttpResponseCache {
 public:
  struct Save {
    std::string data;
    std::string key;
    double expired;
  };

  void saveCache(const Bytes& data, const std::string& key, double expired) override {
    saves.push_back({std::string(data.begin(), data.end()), key, expired});
    stored[key] = data;
  }
  void asyncGetCache(const std::string& key, GetBlock block) override {
    pendingReads.emplace_back(key, std::move(block));
  }
  std::optional<Bytes> syncGetCache(const std::string& key) override {
    auto found = stored.find(key);
    if (found == stored.end()) return std::nullopt;
    return found->second;
  }
  void setDomain(std::optional<std::string> domain) override { this->domain = std::move(domain); }
  void setVersion(std::uint64_t version) override { this->version = version; }

  void store(const std::string& key, const std::string& body) { stored[key] = Bytes(body.begin(), body.end()); }

  // Answers the oldest waiting read from what is stored now.
  void answerNextRead() {
    auto [key, block] = std::move(pendingReads.front());
    pendingReads.pop_front();
    block(syncGetCache(key));
  }

  std::map<std::string, Bytes> stored;
  std::vector<Save> saves;
  std::deque<std::pair<std::string, GetBlock>> pendingReads;
  std::optional<std::string> domain;
  std::uint64_t version = 0;
};

}  // namespace kelvo::testing
