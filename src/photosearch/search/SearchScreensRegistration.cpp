#include "photosearch/search/SearchScreensRegistration.h"

#include "photosearch/search/ExtraSearchViewController.h"
#include "photosearch/search/SearchViewController.h"

namespace kelvo {

void registerSearchScreens() {
  SearchViewController::registerClass();
  ExtraSearchViewController::registerClass();
}

}  // namespace kelvo
