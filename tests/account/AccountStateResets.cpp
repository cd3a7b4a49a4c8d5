// The account library's part of the state put back before each test (see
// support/LeftoverCheck.h): its shared managers dropped and its tables
// unread, so that the next use makes them afresh from the new sandbox, as a
// new process would.
// Linked into the account test programs; it adds its reset as the program
// starts.
#include "account/activity/ActivityManager.h"
#include "account/app/AppManager.h"
#include "account/banner/BannerCenter.h"
#include "account/banner/CommunityBannerManager.h"
#include "account/banner/CommunityBlockTypeManager.h"
#include "account/common/FakeNumberFactory.h"
#include "account/config/UnifyConfigManager.h"
#include "account/manager/KXVersionManager.h"
#include "account/manager/TipsEventManager.h"
#include "account/model/UserGrade.h"
#include "account/operating/KXOperatingResourceManager.h"
#include "platform/device/AddressBookStore.h"
#include "support/LeftoverCheck.h"

namespace kelvo::testing {
namespace {

void resetAccount() {
  ActivityManager::resetForTesting();
  AppManager::resetForTesting();
  BannerCenter::resetForTesting();
  CommunityBannerManager::resetForTesting();
  CommunityBlockTypeManager::resetForTesting();
  FakeNumberFactory::resetForTesting();
  KXOperatingResourceManager::resetForTesting();
  KXVersionManager::resetForTesting();
  TipsEventManager::resetForTesting();
  UnifyConfigManager::resetForTesting();
  // The level table read again, from the main bundle.
  UserGrade::setBundleForTesting(nullptr);
  // The phone's address book empty and not yet asked for, as the address
  // book manager's tests expect it.
  auto addressBook = AddressBookStore::sharedStore();
  addressBook->removeAllPeople();
  addressBook->setAuthorizationStatus(ABAuthorizationStatus::NotDetermined);
  addressBook->setUserAnswer(true);
  addressBook->setHandlesAvailable(true);
}

[[maybe_unused]] const bool accountResetAdded = (addStateReset(resetAccount), true);

}  // namespace
}  // namespace kelvo::testing
