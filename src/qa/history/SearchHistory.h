// One past search: the text searched. Value object held by std::shared_ptr;
// main thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class SearchHistory {
 public:
  static std::shared_ptr<SearchHistory> searchHistoryWithContent(std::string content) {
    auto history = std::make_shared<SearchHistory>();
    history->content = std::move(content);
    return history;
  }

  std::string content;
};

}  // namespace kelvo
