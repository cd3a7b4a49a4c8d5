#include "user/screen/UserCollectionsViewController.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/style/ColorStyle.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "qa/service/CollectQuestionService.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "user/collections/SystemCollectionsContentViewController.h"
#include "user/collections/UserCollectionsContentViewController.h"

namespace kelvo {
namespace {

constexpr CGFloat kCollectionsBarHeight = 64;
constexpr CGFloat kCollectionsTabHeight = 44;
constexpr double kTabChangeSeconds = 0.1;

// The interface file: the title bar, the two tab buttons with the
// underline (its leading edge a constraint), the dimming view of page 0,
// and the pager under them.
NibObjects buildCollectionsInterface(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat w = bounds.size.width;
  auto root = UIView::create(bounds);
  root->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));
  auto bar = UIView::create(CGRectMake(0, 0, w, kCollectionsBarHeight));
  bar->setBackgroundColor(UIColor::colorWithRed(0.16, 0.69, 0.45, 1));
  root->addSubview(bar);
  auto back = UIButton::create(CGRectMake(5, 27, 60, 30));
  bar->addSubview(back);
  auto title = UILabel::create(CGRectMake(70, 20, w - 140, 44));
  title->setTextAlignment(NSTextAlignment::Center);
  title->setFont(UIFont::boldSystemFontOfSize(18));
  title->setTextColor(UIColor::whiteColor());
  title->setText(std::string(UserCollectionsViewController::kTitle));
  bar->addSubview(title);
  const char* tabs[] = {"问题", "题库"};
  for (int i = 0; i < 2; ++i) {
    auto tab = UIButton::create(CGRectMake(w / 2 * i, kCollectionsBarHeight, w / 2, kCollectionsTabHeight));
    tab->setTag(UserCollectionsViewController::kFirstTabTag + i);
    tab->setTitle(std::string(tabs[i]), UIControlStateNormal);
    root->addSubview(tab);
  }
  auto underline = UIView::create(CGRectMake(0, kCollectionsBarHeight + kCollectionsTabHeight - 3, w / 2, 3));
  underline->setBackgroundColor(UIColor::colorWithRed(0.16, 0.69, 0.45, 1));
  root->addSubview(underline);
  auto leading = NSLayoutConstraint::constraintWithItem(underline, NSLayoutAttribute::Leading, NSLayoutRelation::Equal,
                                                        root, NSLayoutAttribute::Leading, 1, 0);
  root->addConstraint(leading);
  const CGFloat pagesTop = kCollectionsBarHeight + kCollectionsTabHeight;
  auto pager = UIScrollView::create(CGRectMake(0, pagesTop, w, bounds.size.height - pagesTop));
  pager->setPagingEnabled(true);
  root->addSubview(pager);
  auto dim = UIView::create(CGRectMake(0, kCollectionsBarHeight + kCollectionsTabHeight - 0.5, w, 0.5));
  dim->setBackgroundColor(UIColor::colorWithWhite(0.8, 1));
  root->addSubview(dim);
  if (auto screen = std::dynamic_pointer_cast<UserCollectionsViewController>(owner)) {
    std::weak_ptr<UserCollectionsViewController> weak = screen;
    back->addTarget(screen.get(), [weak](UIControl&, UIEvent*) {
      if (auto s = weak.lock()) s->pushBackView();
    }, UIControlEventTouchUpInside);
    for (std::int64_t tag : {UserCollectionsViewController::kFirstTabTag, UserCollectionsViewController::kFirstTabTag + 1}) {
      std::static_pointer_cast<UIButton>(root->viewWithTag(tag))
          ->addTarget(screen, &UserCollectionsViewController::onButtonItem, UIControlEventTouchUpInside);
    }
    screen->buttonBack = back;
    screen->scrollView = pager;
    screen->viewGreenBar = underline;
    screen->greenViewLeading = leading;
    screen->alphaView = dim;
    screen->setView(root);
  }
  return {root};
}

}  // namespace

UserCollectionsViewController::UserCollectionsViewController() : BaseViewController(kName) {}
UserCollectionsViewController::~UserCollectionsViewController() = default;

void UserCollectionsViewController::registerClass() {
  UINib::registerBuilder(kName, buildCollectionsInterface);
  ScreenTable::define<UserCollectionsViewController, BaseViewController>(kName);
}

void UserCollectionsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  CollectQuestionService::getInstance()->registerCollectionsScreen(shared_from_this());
  viewControllers_.clear();
  // Without its interface file (registered with the user screens) the
  // screen is the bare list the collection service knows.
  if (!scrollView) return;
  greenViewLeading->setConstant(0);
  ButtonBackSetter::getInstance()->setButtonBack(*buttonBack, *this);
  scrollView->setDelegate(sharedFromThisAs<UserCollectionsViewController>());
}

void UserCollectionsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (!scrollView) return;
  view()->layoutIfNeeded();
  const CGSize size = scrollView->frame().size;
  scrollView->setContentSize(CGSizeMake(size.width * 2, size.height));
  scrollView->setScrollsToTop(false);
  if (!viewControllers_.empty()) return;
  const std::shared_ptr<MyCollectionsBaseViewController> pages[] = {
      std::make_shared<UserCollectionsContentViewController>(),
      std::make_shared<SystemCollectionsContentViewController>()};
  auto self = sharedFromThisAs<UserCollectionsViewController>();
  for (std::size_t index = 0; index < 2; ++index) {
    const auto& page = pages[index];
    addChildViewController(page);
    if (!page->view()->superview()) {
      page->view()->setFrame(CGRectMake(size.width * static_cast<CGFloat>(index), 0, size.width, size.height));
      scrollView->addSubview(page->view());
    }
    page->setOwnerViewController(self);
    viewControllers_.push_back(page);
  }
  didPageChange(0);
}

void UserCollectionsViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  for (const auto& page : viewControllers_) page->viewDidAppear(animated);
  auto service = CollectQuestionService::getInstance();
  if (service->refreshState() == CollectQuestionService::kNeedsReload) service->setRefreshState(0);
}

void UserCollectionsViewController::didPageChange(std::int64_t index) {
  updateButtons(index);
  updateGreenBar(index);
  updateScrollView(index);
}

void UserCollectionsViewController::onButtonItem(UIControl& sender) { didPageChange(sender.tag() - kFirstTabTag); }

void UserCollectionsViewController::updateButtons(std::int64_t index) {
  for (std::int64_t tag : {kFirstTabTag, kFirstTabTag + 1}) {
    auto button = std::dynamic_pointer_cast<UIButton>(view()->viewWithTag(tag));
    if (!button) continue;
    const bool current = tag - kFirstTabTag == index;
    button->setTitleColor(current ? ColorStyle::inviteTabHighlightColor() : ColorStyle::inviteTabNormalColor(),
                          UIControlStateNormal);
    button->setBackgroundImage(
        UIImage::imageNamed(current ? "button_friend_invite_tab_item_down" : "button_friend_invite_tab_item"),
        UIControlStateNormal);
  }
}

void UserCollectionsViewController::updateGreenBar(std::int64_t index) {
  std::weak_ptr<UserCollectionsViewController> weak = sharedFromThisAs<UserCollectionsViewController>();
  UIView::animateWithDuration(kTabChangeSeconds, [] {}, [weak, index](bool) {
    auto me = weak.lock();
    if (!me) return;
    me->currentIndex_ = index;
    me->setResutnState();
    if (index >= 0 && index < static_cast<std::int64_t>(me->viewControllers_.size())) {
      me->viewControllers_[static_cast<std::size_t>(index)]->loadFirstPageData();
    }
  });
}

void UserCollectionsViewController::updateScrollView(std::int64_t index) {
  scrollView->setContentOffset(CGPointMake(scrollView->frame().size.width * static_cast<CGFloat>(index), 0), true);
}

void UserCollectionsViewController::setResutnState() { alphaView->setHidden(currentIndex_ != 0); }

void UserCollectionsViewController::scrollViewDidScroll(UIScrollView& pager) {
  const CGFloat contentWidth = pager.contentSize().width;
  if (contentWidth <= 0) return;
  // The ratio goes through its two-decimal text, so the underline moves in
  // hundredths of the content.
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", pager.contentOffset().x / contentWidth);
  greenViewLeading->setConstant(std::strtod(text, nullptr) * view()->frame().size.width);
}

void UserCollectionsViewController::scrollViewDidEndDecelerating(UIScrollView& pager) {
  const CGFloat width = pager.frame().size.width;
  if (width <= 0) return;
  didPageChange(static_cast<std::int64_t>(std::floor((pager.contentOffset().x - width / 2) / width)) + 1);
}

}  // namespace kelvo
