/*
 * Registers the search input screen, then every photo-search result screen and cell.
 */
#include "photosearch/screen/PhotoSearchScreensRegistration.h"

#include "photosearch/result/PhotoSearchResultRegistration.h"
#include "photosearch/search/SearchInputViewController.h"

namespace kelvo {

void registerPhotoSearchScreens() {
  SearchInputViewController::registerClass();
  registerPhotoSearchResultScreens();
}

}  // namespace kelvo
