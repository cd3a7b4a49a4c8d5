#include "photosearch/search/SearchScreensRegistration.h"

#include "photosearch/search/ExtraSearchViewController.h"
#include "photosearch/search/SearchViewController.h"
#include "photosearch/search/WebSearchViewController.h"

namespace kelvo {

void registerSearchScreens() {
  SearchViewController::registerClass();
  ExtraSearchViewController::registerClass();
  WebSearchViewController::registerClass();
  WebSearchWithoutCacheViewController::registerClass();
}

}  // namespace kelvo
