#include "community/screen/CommunityScreensRegistration.h"

#include "community/screen/CommunityViewController.h"

namespace kelvo {

void registerCommunityScreens() { CommunityViewController::registerClass(); }

}  // namespace kelvo
