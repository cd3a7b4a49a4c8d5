#include "qa/service/SearchInputLabelsService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/service/QaReply.h"

namespace kelvo {
namespace {

// The texts of the reply's tag list; nullopt when there is no list.
std::optional<SearchInputLabelsService::Labels> labelsIn(const Value* list) {
  if (!list || !list->is_array()) return std::nullopt;
  SearchInputLabelsService::Labels labels;
  for (const Value& tag : *list) {
    if (tag.is_string()) labels.push_back(tag.get<std::string>());
  }
  return labels;
}

}  // namespace

std::shared_ptr<SearchInputLabelsService> SearchInputLabelsService::getInstance() {
  return sharedInstance<SearchInputLabelsService>([] { return new SearchInputLabelsService; });
}

SearchInputLabelsService::SearchInputLabelsService() = default;
SearchInputLabelsService::~SearchInputLabelsService() = default;

void SearchInputLabelsService::startGetCompositionLabels(const std::shared_ptr<void>& object, LabelsBlock block) {
  const bool answered = compositionLabels_ && !compositionLabels_->empty();
  if (answered && block) block(*compositionLabels_);
  std::weak_ptr<void> caller = object;
  std::weak_ptr<SearchInputLabelsService> self =
      std::static_pointer_cast<SearchInputLabelsService>(shared_from_this());
  startHttpRequest(getRequestUrl(kPath), Value(), object,
                   ServiceReply::whenFinished(shared_from_this(), [self, caller, answered, block = std::move(block)](
                                                                       const ServiceReply& reply) {
                     auto service = self.lock();
                     if (!service || !reply.result->success()) return;
                     const Value* json = reply.json;
                     service->compositionLabels_ = labelsIn(json ? value(*json, "result.value.hotTags") : nullptr);
                     const auto& labels = service->compositionLabels_;
                     if (answered || !labels || labels->empty() || !caller.lock() || !block) return;
                     block(*labels);
                   }));
}

}  // namespace kelvo
