/*
 * Registers the two bank screens (interface builders, initializers and named actions) in one call.
 */
#include "photosearch/bank/BankScreensRegistration.h"

#include "photosearch/bank/SubjectCorrectViewController.h"
#include "photosearch/bank/SubjectDetailViewController.h"

namespace kelvo {

void registerBankScreens() {
  SubjectDetailViewController::registerClass();
  SubjectCorrectViewController::registerClass();
}

}  // namespace kelvo
