// The service's search page (page key "SEARCH") with the search text and
// type in its address, in the cached browser: it loads once the local web
// cache is ready. The page table picks it or its live subclass for the
// search input screen, which reuses it through reSearch. Built from the
// interface file named after its class; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "web/screen/CachedWapBrowserViewControler.h"

namespace kelvo {

class WebSearchViewController : public CachedWapBrowserViewControler {
 public:
  static constexpr const char* kName = "WebSearchViewController";

  // initWithSearchContent:type: (type 0 all questions, 1 composition).
  WebSearchViewController(std::string searchContent, std::int64_t type);
  static void registerClass();

  const std::string& searchContent() const { return searchContent_; }
  void setSearchContent(std::string content) { searchContent_ = std::move(content); }
  std::int64_t type() const { return type_; }
  void setType(std::int64_t type) { type_ = type; }

  // "<page address>?kw=<text escaped as a query value>&type=<type>"; empty
  // without a page address.
  std::string getFinalUrl() const;
  // Loads the page again with the current text and type.
  void reSearch();

  void viewDidLoad() override;

 protected:
  WebSearchViewController(std::string searchContent, std::int64_t type, std::string nibName);
  std::string firstPageAddress() const override { return getFinalUrl(); }

 private:
  std::string searchContent_;
  std::int64_t type_ = 0;
};

// The same search page loaded live at once, without waiting for the cache.
class WebSearchWithoutCacheViewController : public WebSearchViewController {
 public:
  static constexpr const char* kName = "WebSearchWithoutCacheViewController";

  WebSearchWithoutCacheViewController(std::string searchContent, std::int64_t type);
  static void registerClass();

  void loadFirstWebPage() override;
};

}  // namespace kelvo
