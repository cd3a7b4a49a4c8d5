#include "photosearch/search/SearchScreensRegistration.h"

#include "photosearch/search/ExtraSearchViewController.h"
#include "photosearch/search/SearchInputViewController.h"
#include "photosearch/search/SearchViewController.h"
#include "photosearch/search/WebSearchViewController.h"

namespace kelvo {

void registerSearchScreens() {
  SearchViewController::registerClass();
  ExtraSearchViewController::registerClass();
  WebSearchViewController::registerClass();
  WebSearchWithoutCacheViewController::registerClass();
  // A result page just below the search input searches again with the new
  // text and type instead of a new page being pushed over it.
  SearchInputViewController::setResultPageResearch(
      [](const std::shared_ptr<UIViewController>& page, const std::string& text, std::int64_t type) {
        auto results = std::dynamic_pointer_cast<WebSearchViewController>(page);
        if (!results) return false;
        results->setSearchContent(text);
        results->setType(type);
        results->reSearch();
        return true;
      });
}

}  // namespace kelvo
