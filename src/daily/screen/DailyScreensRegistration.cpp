#include "daily/screen/DailyScreensRegistration.h"

#include "daily/screen/OperatingFullScreenAdViewController.h"

namespace kelvo {

void registerDailyScreens() { OperatingFullScreenAdViewController::registerClass(); }

}  // namespace kelvo
