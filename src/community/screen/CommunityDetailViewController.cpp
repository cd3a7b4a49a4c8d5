#include "community/screen/CommunityDetailViewController.h"

#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "messages/model/CommunityMessage.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "CommunityDetailViewController";

}  // namespace

CommunityDetailViewController::CommunityDetailViewController() : BaseViewController(kName) {}

void CommunityDetailViewController::registerClass() {
  CommunityMessage::registerClass();
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<CommunityDetailViewController, BaseViewController>(kName)
      .property("article", &CommunityDetailViewController::article_)
      .property("message", &CommunityDetailViewController::message, &CommunityDetailViewController::setMessage);
}

void CommunityDetailViewController::setMessage(std::shared_ptr<CommunityMessage> message) {
  message_ = std::move(message);
  const auto& comment = message_ ? message_->communityComment() : nullptr;
  if (!comment) return;
  article_ = comment->article();
  floorNumber_ = comment->floorNumber();
}

}  // namespace kelvo
