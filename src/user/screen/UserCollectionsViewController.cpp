#include "user/screen/UserCollectionsViewController.h"

#include "qa/service/CollectQuestionService.h"

namespace kelvo {

UserCollectionsViewController::UserCollectionsViewController() = default;
UserCollectionsViewController::~UserCollectionsViewController() = default;

void UserCollectionsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  CollectQuestionService::getInstance()->registerCollectionsScreen(shared_from_this());
}

void UserCollectionsViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  auto service = CollectQuestionService::getInstance();
  if (service->refreshState() == CollectQuestionService::kNeedsReload) service->setRefreshState(0);
}

}  // namespace kelvo
