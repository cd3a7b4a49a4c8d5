#include "community/screen/CommunityViewController.h"

#include <utility>

#include "account/banner/BaseBanner.h"
#include "account/banner/CommunityBlockTypeManager.h"
#include "analytics/KXUMSAgent.h"
#include "community/model/CommunityArticle.h"
#include "community/model/CommunityBlock.h"
#include "community/screen/CommunityBlockViewController.h"
#include "community/screen/CommunityDetailViewController.h"
#include "community/screen/CommunityPostViewController.h"
#include "community/screen/CommunityTitleBar.h"
#include "foundation/util/StringStyle.h"
#include "kit/image/ImagePreView.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "qa/subject/SubjectManager.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

constexpr CGFloat kEdgeWidth = 10;

// The interface file: the title bar with back and the post button, the
// content area that takes the page container, and the clear edge view at
// the left that the swipe back starts on.
NibObjects buildHome(const std::shared_ptr<KVCObject>& owner) {
  auto screen = std::dynamic_pointer_cast<CommunityViewController>(owner);
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto root = UIView::create(bounds);
  root->setBackgroundColor(UIColor::whiteColor());
  auto titleBar =
      CommunityTitleBar::create(bounds.size.width, CommunityViewController::kTitle, CommunityViewController::kPostTitle);
  root->addSubview(titleBar.bar);
  auto content = UIView::create(CGRectMake(0, CommunityTitleBar::kHeight, bounds.size.width,
                                           bounds.size.height - CommunityTitleBar::kHeight));
  content->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  root->addSubview(content);
  auto edge = UIView::create(CGRectMake(0, CommunityTitleBar::kHeight, kEdgeWidth,
                                        bounds.size.height - CommunityTitleBar::kHeight));
  edge->setBackgroundColor(UIColor::clearColor());
  root->addSubview(edge);
  if (screen) {
    screen->setView(root);
    screen->contentView = content;
    screen->alphaView = edge;
    screen->buttonBack = titleBar.buttonBack;
    screen->buttonPost = titleBar.buttonRight;
    addScreenAction(*titleBar.buttonRight, screen, &CommunityViewController::onButtonPost, UIControlEventTouchUpInside);
    addScreenAction(*titleBar.buttonBack, screen, &BaseViewController::pushBackView, UIControlEventTouchUpInside);
  }
  return {root};
}

void logEvent(const char* eventId) { KXUMSAgent::getInstance()->logEvent(eventId, eventId); }

template <typename T>
std::shared_ptr<T> objectOf(const Notification& notification) {
  const auto* held = std::any_cast<std::shared_ptr<T>>(&notification.object);
  return held ? *held : nullptr;
}

}  // namespace

CommunityViewController::CommunityViewController() : BaseViewController(kName) {}

CommunityViewController::~CommunityViewController() {
  auto center = NotificationCenter::defaultCenter();
  for (auto token : observers_) center->removeObserver(token);
}

void CommunityViewController::registerClass() {
  CommunityFilterView::registerNib();
  PageContainerViewController::registerClass();
  UINib::registerBuilder(kName, buildHome);
  ScreenTable::define<CommunityViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("onButtonPost:", &CommunityViewController::onButtonPost));
}

void CommunityViewController::observe(const char* name, void (CommunityViewController::*method)(const Notification&)) {
  std::weak_ptr<CommunityViewController> weak = self();
  observers_.push_back(NotificationCenter::defaultCenter()->addObserver(name, nullptr, [weak, method](const Notification& n) {
    if (auto me = weak.lock()) ((*me).*method)(n);
  }));
}

// ---- Life ----

void CommunityViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  isFilterShowing_ = false;
  blocks_ = CommunityBlockTypeManager::getInstance()->getCommunityBlocks();
  observe(CommunityBlockViewController::kShowFilter, &CommunityViewController::showFilter);
  observe(CommunityBlockViewController::kArticleSelected, &CommunityViewController::selectArticle);
  observe(CommunityBlockViewController::kTouchHead, &CommunityViewController::selectUserHead);
  observe(CommunityBlockViewController::kTouchImage, &CommunityViewController::selectImage);
  observe(kBannerSelected, &CommunityViewController::selectBanner);
}

void CommunityViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (pageContainerViewController_) return;
  const std::int64_t saved = SubjectManager::sharedManager()->getCommunityBlockId();
  // An id that names no board (255) gives the board count: the page after
  // the boards, the friends tab.
  pageIndex_ = static_cast<std::int64_t>(CommunityBlockTypeManager::getInstance()->getPageIndexWithBlockId(saved));
  pageContainerViewController_ =
      std::make_shared<PageContainerViewController>(PageContainerViewController::kName, pageIndex_, blocks_);
  pageContainerViewController_->setDelegate(std::static_pointer_cast<PageContainerViewControllerDelegate>(self()));
  addChildViewController(pageContainerViewController_);
  auto pages = pageContainerViewController_->view();
  pages->setFrame(CGRectMake(0, 0, contentView->bounds().size.width, contentView->bounds().size.height));
  contentView->addSubview(pages);
  pageContainerViewController_->didMoveToParentViewController(self());
  pageIndex_ = pageContainerViewController_->normalizedPage(pageIndex_);
}

void CommunityViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  setSwipingReturnState();
}

void CommunityViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  std::int64_t saved = 0;
  if (pageIndex_ == PageContainerViewController::kFriendsPage) {
    saved = kFriendsBlockId;
  } else if (pageIndex_ >= 0 && pageIndex_ < PageContainerViewController::kFriendsPage &&
             static_cast<std::size_t>(pageIndex_) < blocks_.size()) {
    saved = blocks_[static_cast<std::size_t>(pageIndex_)]->blockId;
  }
  SubjectManager::sharedManager()->setCommunityBlockId(saved);
}

void CommunityViewController::pageContainerViewControllerDidSelectedPage(PageContainerViewController&,
                                                                         std::int64_t page) {
  pageIndex_ = page;
  setSwipingReturnState();
}

void CommunityViewController::setSwipingReturnState() {
  if (alphaView) alphaView->setHidden(pageIndex_ != 0);
}

// ---- Filter ----

void CommunityViewController::showFilter(const Notification&) {
  if (isFilterShowing_) return;
  auto objects = loadNibNamed(CommunityFilterView::kName, self());
  auto filter = objects.empty() ? nullptr : std::dynamic_pointer_cast<CommunityFilterView>(objects.front());
  if (!filter) return;
  logEvent(kFilterEvent);
  isFilterShowing_ = true;
  filter->setFrame(view()->bounds());
  filter->setDelegate(std::static_pointer_cast<CommunityFilterViewDelegate>(self()));
  filter->showInView(view());
}

void CommunityViewController::communityFilterViewDidSelected(CommunityFilterView& filter) {
  isFilterShowing_ = false;
  Notification note;
  note.name = CommunityBlockViewController::kSelectGrade;
  note.object = std::int64_t{filter.selectedIndex()};
  NotificationCenter::defaultCenter()->post(note);
}

void CommunityViewController::communityFilterViewCancle(CommunityFilterView&) {
  isFilterShowing_ = false;
  NotificationCenter::defaultCenter()->post(CommunityBlockViewController::kSelectCancel);
}

// ---- Navigation from the lists ----

void CommunityViewController::push(const std::shared_ptr<UIViewController>& screen) {
  if (auto navigation = navigationController(); navigation && screen) navigation->pushViewController(screen, true);
}

void CommunityViewController::selectArticle(const Notification& notification) {
  auto article = objectOf<CommunityArticle>(notification);
  if (!article) return;
  const Value& info = notification.userInfo();
  bool isFriend = false;
  if (info.is_object() && info.contains(CommunityBlockViewController::kIsFriendKey)) {
    const Value& flag = info[CommunityBlockViewController::kIsFriendKey];
    isFriend = flag.is_boolean() ? flag.get<bool>() : (flag.is_number() && flag.get<double>() != 0);
  }
  auto thread = std::make_shared<CommunityDetailViewController>();
  thread->setArticle(article);
  thread->setIsFriend(isFriend);
  push(thread);
}

void CommunityViewController::selectUserHead(const Notification& notification) {
  auto article = objectOf<CommunityArticle>(notification);
  if (!article) return;
  push(CommunityDetailViewController::profileScreenForUser(article->user()));
}

void CommunityViewController::selectImage(const Notification& notification) {
  auto thumbnail = objectOf<KXImageView>(notification);
  if (!thumbnail || !thumbnail->imageURL()) return;
  const std::string full = StringStyle::getOringinURLString(*thumbnail->imageURL());
  ImagePreView::imagePreViewWithImageURL(full, selfController(), thumbnail->image())->showRealImage();
}

void CommunityViewController::selectBanner(const Notification& notification) {
  auto banner = objectOf<BaseBanner>(notification);
  if (!banner) return;
  static constexpr const char* kBannerEvents[] = {"4501", "4502", "4503", "4504"};
  if (banner->bannerId >= 1 && banner->bannerId <= 4) logEvent(kBannerEvents[banner->bannerId - 1]);
  if (banner->destination == 1) {
    push(ScreenTable::create("ActivityViewController", "initWithActivityUrl:title:",
                             {banner->activityUrl}));
  } else if (banner->destination == 0) {
    jumpToStore();
  }
}

void CommunityViewController::jumpToStore() {
  if (auto navigation = navigationController()) MyWebCacheManager::shareManager()->gotoShopController(navigation);
}

// ---- Posting ----

void CommunityViewController::onButtonPost(UIControl&) {
  logEvent(kPostEvent);
  push(ScreenTable::create(CommunityPostViewController::kName));
}

}  // namespace kelvo
