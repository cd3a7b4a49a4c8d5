#include "social/screen/SocialScreensRegistration.h"

#include "social/screen/AddressBookViewController.h"

namespace kelvo {

void registerSocialScreens() { AddressBookViewController::registerClass(); }

}  // namespace kelvo
