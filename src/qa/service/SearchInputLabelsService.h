// The hot search tags of the composition search ("mobile/zwSearchHotTags.json"),
// kept in memory for the life of the process: a caller is answered at once
// from memory when tags are kept, and the list is refreshed in the
// background each call. Process-wide singleton (getInstance); main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class SearchInputLabelsService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/zwSearchHotTags.json";

  using Labels = std::vector<std::string>;
  // Called at most once per call, with a non-empty list: from memory at
  // once, or else when a successful reply brings tags. Never on failure.
  using LabelsBlock = std::function<void(const Labels& labels)>;

  static std::shared_ptr<SearchInputLabelsService> getInstance();
  ~SearchInputLabelsService() override;

  void startGetCompositionLabels(const std::shared_ptr<void>& object, LabelsBlock block);

  // The kept tags; nullopt until a reply brought some (or after a successful
  // reply without them).
  const std::optional<Labels>& compositionLabels() const { return compositionLabels_; }
  // The memory of a new process: no tags kept. For tests, which share one.
  void forgetForTesting() { compositionLabels_.reset(); }

 private:
  SearchInputLabelsService();

  std::optional<Labels> compositionLabels_;
};

}  // namespace kelvo
