#include "social/screen/InviteCodeViewController.h"

#include <string>
#include <utility>
#include <vector>

#include "account/config/NumericalManager.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "settings/screen/share/SoftwareShareHandler.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "social/screen/InviteCodeShareDataSource.h"
#include "social/screen/InvitingText.h"

namespace kelvo {
namespace {

constexpr CGFloat kMargin = 20;
constexpr CGFloat kInviteButtonSide = 56;

UIColor inviteGrey() { return UIColor::colorWithRed(102 / 255.0, 102 / 255.0, 102 / 255.0, 1); }
UIColor inviteTeal() { return UIColor::colorWithRed(82 / 255.0, 204 / 255.0, 182 / 255.0, 1); }
// The buttons' plate: a deeper teal that white titles read on.
UIColor inviteButtonTeal() { return UIColor::colorWithRed(47 / 255.0, 143 / 255.0, 126 / 255.0, 1); }

struct InviteTarget {
  const char* title;
  void (InviteCodeViewController::*action)(UIControl&);
};

const std::vector<InviteTarget>& inviteTargets() {
  static const std::vector<InviteTarget> targets = {
      {"微信", &InviteCodeViewController::shareWeChatButtonOnClicked},
      {"朋友圈", &InviteCodeViewController::shareFriendCircleButtonOnClicked},
      {"QQ", &InviteCodeViewController::shareQQButtonOnClicked},
      {"QQ空间", &InviteCodeViewController::shareQZoneButtonOnClicked},
      {"新浪微博", &InviteCodeViewController::shareSinaWeiboButtonOnClicked},
  };
  return targets;
}

// The interface file: the code line, the two reward lines and the daily
// maximum on white, and the five share buttons in a row below them.
NibObjects buildInviteCodePage(const std::shared_ptr<KVCObject>& owner) {
  auto screen = std::dynamic_pointer_cast<InviteCodeViewController>(owner);
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat w = bounds.size.width;
  auto root = UIView::create(CGRectMake(0, 0, w, bounds.size.height - 104));
  root->setBackgroundColor(UIColor::whiteColor());
  auto code = UILabel::create(CGRectMake(kMargin, 30, w - 2 * kMargin, 30));
  code->setFont(UIFont::systemFontOfSize(20));
  code->setTextAlignment(NSTextAlignment::Center);
  root->addSubview(code);
  auto reward = UILabel::create(CGRectMake(kMargin, 80, w - 2 * kMargin, 60));
  reward->setFont(UIFont::systemFontOfSize(14));
  reward->setNumberOfLines(0);
  root->addSubview(reward);
  auto maximum = UILabel::create(CGRectMake(kMargin, 150, w - 2 * kMargin, 20));
  maximum->setFont(UIFont::systemFontOfSize(13));
  maximum->setTextColor(inviteGrey());
  root->addSubview(maximum);
  const auto& targets = inviteTargets();
  const CGFloat gap = (w - static_cast<CGFloat>(targets.size()) * kInviteButtonSide) / (targets.size() + 1);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    auto button = UIButton::create(CGRectMake(gap + static_cast<CGFloat>(i) * (kInviteButtonSide + gap), 200,
                                              kInviteButtonSide, kInviteButtonSide));
    button->setTitle(std::string(targets[i].title), UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    button->setBackgroundColor(inviteButtonTeal());
    button->layer()->setCornerRadius(kInviteButtonSide / 2);
    root->addSubview(button);
    if (screen) addScreenAction(*button, screen, targets[i].action, UIControlEventTouchUpInside);
  }
  if (screen) {
    screen->setView(root);
    screen->labelMyInviteCode = code;
    screen->labelInviteReward = reward;
    screen->labelMaxReward = maximum;
    screen->shareDataSource = std::make_shared<InviteCodeShareDataSource>();
  }
  return {root};
}

}  // namespace

InviteCodeViewController::InviteCodeViewController() : BaseViewController(kName) {}

InviteCodeViewController::~InviteCodeViewController() = default;

void InviteCodeViewController::registerClass() {
  UINib::registerBuilder(kName, buildInviteCodePage);
  ScreenTable::define<InviteCodeViewController, BaseViewController>(kName);
  using I = InviteCodeViewController;
  nameScreenActions(kName, screenAction("shareWeChatButtonOnClicked:", &I::shareWeChatButtonOnClicked),
                    screenAction("shareFriendCircleButtonOnClicked:", &I::shareFriendCircleButtonOnClicked),
                    screenAction("shareQQButtonOnClicked:", &I::shareQQButtonOnClicked),
                    screenAction("shareQZoneButtonOnClicked:", &I::shareQZoneButtonOnClicked),
                    screenAction("shareSinaWeiboButtonOnClicked:", &I::shareSinaWeiboButtonOnClicked));
}

void InviteCodeViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  labelInviteReward->setPreferredMaxLayoutWidth(labelInviteReward->frame().size.width);
  shareHandler_ = std::make_shared<SoftwareShareHandler>();
  shareHandler_->setOwnerViewController(std::static_pointer_cast<UIViewController>(shared_from_this()));
  updateLabels();
  setShareBlock();
}

void InviteCodeViewController::updateLabels() {
  const auto numbers = NumericalManager::sharedManager();
  const auto grey = inviting::colored(inviteGrey());
  const auto teal = inviting::colored(inviteTeal());
  const auto& user = UserCenter::myUserCenter()->myUser();
  NSAttributedString code("你的邀请码:", grey);
  code.appendString(user ? user->talletId : std::string(), teal);
  labelMyInviteCode->setAttributedText(code);

  NSAttributedString reward("每天首次分享即得", grey);
  reward.appendString(std::to_string(numbers->getNumericalValueWithType(kShareRewardKind)) + "Pibbet\n", teal);
  reward.appendString("好友下载Kelvo并到个人中心填写您的邀请码之后，再得", grey);
  reward.appendString(std::to_string(numbers->getNumericalValueWithType(kCodeRewardKind)) + "Pibbet", teal);
  labelInviteReward->setAttributedText(reward);

  labelMaxReward->setText("每日通过邀请码邀请好友最多可获得" +
                          std::to_string(numbers->getNumericalValueWithType(kCodeRewardMaxKind)) + "Pibbet哦");
}

void InviteCodeViewController::setShareBlock() { shareHandler_->setGetShareDataBlock(shareDataSource->getShareBlock()); }

void InviteCodeViewController::shareWeChatButtonOnClicked(UIControl&) { shareHandler_->shareContentWithType(0); }
void InviteCodeViewController::shareSinaWeiboButtonOnClicked(UIControl&) { shareHandler_->shareContentWithType(1); }
void InviteCodeViewController::shareQQButtonOnClicked(UIControl&) { shareHandler_->shareContentWithType(3); }
void InviteCodeViewController::shareFriendCircleButtonOnClicked(UIControl&) { shareHandler_->shareContentWithType(4); }
void InviteCodeViewController::shareQZoneButtonOnClicked(UIControl&) { shareHandler_->shareContentWithType(6); }

}  // namespace kelvo
