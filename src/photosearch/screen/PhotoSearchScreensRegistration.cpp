#include "photosearch/screen/PhotoSearchScreensRegistration.h"

#include "photosearch/screen/SearchInputViewController.h"

namespace kelvo {

void registerPhotoSearchScreens() { SearchInputViewController::registerClass(); }

}  // namespace kelvo
