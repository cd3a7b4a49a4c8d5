/*
 * Shows the user's progress through the stage pages as horizontally paged cards, with a
 * medal-count summary, a countdown to the expiry time on every page and a share button.
 * buildMasterRoadScreen makes the views and fills the outlets. viewDidLoad registers the screen as
 * UserService's master-info delegate, starts the request, spreads the MasterRoadView pages across
 * the holders and fills them from MasterInfoManager's settings through loadMaster. loadMaster runs
 * again when the info arrives, which is when the share image is made and the share button can
 * appear. A one-second timer refreshes the countdown while the screen is visible, and a tap on the
 * page area asks for the info again.
 */
#include "daily/screen/MasterRoadViewController.h"

#include <any>
#include <cstdio>
#include <utility>

#include "account/master/Master.h"
#include "account/master/MasterConfig.h"
#include "account/master/MasterInfoManager.h"
#include "account/session/UserCenter.h"
#include "account/user/UserService.h"
#include "daily/view/MasterRoadView.h"
#include "daily/view/RankShareView.h"
#include "foundation/util/CommonUtil.h"
#include "foundation/util/KXImageCompressor.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Timer.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "social/UserShareObject.h"
#include "web/screen/WebScreenInterface.h"

namespace kelvo {
namespace {

// Each page holder starts 10 points down and is 400 tall; the history pill is 196 by 36 and its
// corner radius makes it round-ended.
constexpr CGFloat kHolderTop = 10;
constexpr CGFloat kHolderHeight = 400;
constexpr CGFloat kHistoryWidth = 196;
constexpr CGFloat kHistoryHeight = 36;
// Fixed fields handed to every UserShareObject; kShareTypeTimeline is the one share type whose
// title is the share text itself.
constexpr std::int32_t kShareSource = 6;
constexpr std::int32_t kShareTypeTimeline = 4;
constexpr const char* kShareKey = "kelvo";
constexpr const char* kShareTitle = "Kelvo作业";
constexpr const char* kShareScreen = "SoftwareShareViewController";
constexpr const char* kLandingPath = "appdownload/app_weixin_share";

// The stars summary: one medal and its count for bronze, silver and gold.
std::shared_ptr<UIView> buildHistory(CGFloat w, std::shared_ptr<UILabel> (&labels)[3]) {
  // Centered horizontally at the top of the page area; fitMasterRoadView later moves it below the
  // first page.
  auto history = UIView::create(CGRectMake(w / 2 - kHistoryWidth / 2, 0, kHistoryWidth, kHistoryHeight));
  history->setBackgroundColor(UIColor::colorWithWhite(0, 0.25));
  history->layer()->setCornerRadius(kHistoryHeight / 2);
  for (int i = 0; i < 3; ++i) {
    // Each medal sits 62 points after the previous one, starting from x = 12 (12, 74, 136), with
    // its count 22 points to its right, so the last count ends at 194 inside the 196-wide pill.
    const CGFloat x = 12 + 62 * static_cast<CGFloat>(i);
    auto medal = UIImageView::create(CGRectMake(x, 9, 18, 18));
    medal->setImage(UIImage::imageNamed("image_master_" + std::to_string(i + 1) + "_mini"));
    history->addSubview(medal);
    labels[i] = UILabel::create(CGRectMake(x + 22, 8, 36, 20));
    labels[i]->setFont(UIFont::boldSystemFontOfSize(15));
    labels[i]->setTextColor(UIColor::whiteColor());
    labels[i]->setText("0");
    history->addSubview(labels[i]);
  }
  return history;
}

// Builds the screen in code: a background image view, then a paging scroll view over it, whose
// content view gets kPageCount holders, all at x = 0 until initializeMasterRoadViews spreads them
// out. The history pill goes on the page area itself rather than in the scroll view, so it stays
// put while the pages swipe. Outlets and actions are filled only when the owner is this screen
// type.
NibObjects buildMasterRoadScreen(const std::shared_ptr<KVCObject>& ownerObject) {
  auto ui = WebScreenInterface::withTitleBar("分享", false);
  ui.labelTitle->setText(MasterRoadViewController::kTitle);
  if (auto screen = std::dynamic_pointer_cast<UIViewController>(ownerObject)) screen->setView(ui.view);
  auto owner = std::dynamic_pointer_cast<MasterRoadViewController>(ownerObject);
  if (!owner) return {ui.view};
  const CGRect area = ui.pageArea->bounds();
  owner->contentView = ui.pageArea;
  owner->imageViewBackground = UIImageView::create(area);
  owner->imageViewBackground->setBackgroundColor(UIColor::colorWithRed(0.16, 0.33, 0.5, 1));
  ui.pageArea->addSubview(owner->imageViewBackground);
  owner->scrollView = UIScrollView::create(area);
  owner->scrollView->setPagingEnabled(true);
  owner->scrollView->setShowsHorizontalScrollIndicator(false);
  ui.pageArea->addSubview(owner->scrollView);
  owner->viewMasterRoadContent = UIView::create(CGRectMake(0, 0, area.size.width, area.size.height));
  for (std::size_t i = 0; i < MasterRoadViewController::kPageCount; ++i) {
    auto holder = UIView::create(CGRectMake(0, kHolderTop, area.size.width, kHolderHeight));
    owner->viewMasterRoadContent->addSubview(holder);
    owner->pageHolders.push_back(holder);
  }
  std::shared_ptr<UILabel> labels[3];
  owner->viewHistory = buildHistory(area.size.width, labels);
  ui.pageArea->addSubview(owner->viewHistory);
  owner->labelCopperNum = labels[0];
  owner->labelSliverNum = labels[1];
  owner->labelGoldNum = labels[2];
  owner->buttonBack = ui.buttonBack;
  owner->buttonShare = ui.buttonRight;
  addScreenAction(*ui.buttonBack, owner, &MasterRoadViewController::goBack, UIControlEventTouchUpInside);
  // The right button may be absent; in that case share is left unbound.
  if (ui.buttonRight) {
    addScreenAction(*ui.buttonRight, owner, &MasterRoadViewController::actionButtonShare, UIControlEventTouchUpInside);
  }
  return {ui.view};
}

}  // namespace

MasterRoadViewController::MasterRoadViewController() : BaseViewController(kName) {}

MasterRoadViewController::~MasterRoadViewController() {
  // Frees the delegate slot only when it still points here or has expired. While this destructor
  // runs, any weak pointer to this object has already expired, so the expired test is the one that
  // matches it. The request is then cancelled and the timer stopped.
  auto service = UserService::getInstance();
  if (service->getMyMasterInfoDelegate.lock().get() == static_cast<GetMyMasterInfoDelegate*>(this) ||
      service->getMyMasterInfoDelegate.expired()) {
    service->getMyMasterInfoDelegate.reset();
  }
  service->cancelGetMyMasterInfo();
  if (timer_) timer_->invalidate();
  if (reloadRecognizer_ && contentView) contentView->removeGestureRecognizer(reloadRecognizer_);
}

// A single member pointer shared by the named action and the gesture recognizer; it selects the
// no-argument reloadData overload.
MasterRoadViewController::TapAction MasterRoadViewController::tapToReload() {
  return &MasterRoadViewController::reloadData;
}

void MasterRoadViewController::registerClass() {
  UINib::registerBuilder(kName, buildMasterRoadScreen);
  MasterRoadView::registerNib();
  ScreenTable::define<MasterRoadViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("actionButtonShare:", &MasterRoadViewController::actionButtonShare),
                    screenAction("goBack:", &MasterRoadViewController::goBack),
                    screenAction("reloadData:", tapToReload()));
}

void MasterRoadViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (buttonBack) ButtonBackSetter::getInstance()->setButtonBack(*buttonBack, *this);
  // The info request starts before the pages exist, so the loadMaster call below runs with no info
  // and shows zero counts; it runs again from didGetMyMasterInfoSuccess.
  infoArrived_ = false;
  auto service = UserService::getInstance();
  service->getMyMasterInfoDelegate = std::static_pointer_cast<MasterRoadViewController>(shared_from_this());
  service->startGetMyMasterInfo();
  isLoading_ = true;
  // Sharing stays hidden until the info has arrived and marks the user as a master.
  if (buttonShare) buttonShare->setHidden(true);
  initializeMasterRoadContentView();
  initializeMasterRoadViews();
  initializeReloadGestureRecognizer();
  loadMaster();
  // Because this is set after the first loadMaster, the scroll to the member's page happens once,
  // on the next loadMaster that gets past the settings check.
  isFirstIn_ = true;
}

void MasterRoadViewController::initializeMasterRoadContentView() {
  if (auto background = UIImage::imageNamed("image_master_road_background")) {
    // The top 400 points of the background keep their shape, and the rest stretches to fill the
    // page area.
    imageViewBackground->setImage(
        background->resizableImageWithCapInsets(UIEdgeInsetsMake(400, 10, 10, 10), UIImageResizingMode::Stretch));
  }
  const CGRect screen = UIScreen::mainScreen()->bounds();
  CGRect frame = viewMasterRoadContent->frame();
  // The content spans kPageCount screen widths, one per page, and the screen height less 64.
  frame.size = CGSizeMake(screen.size.width * kPageCount, screen.size.height - 64);
  viewMasterRoadContent->setFrame(frame);
  scrollView->addSubview(viewMasterRoadContent);
  scrollView->setContentSize(frame.size);
}

void MasterRoadViewController::initializeMasterRoadViews() {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  masterRoadViews_.clear();
  // Page i is moved to x = i × screen width and given the screen width, so paging by one width
  // shows one page; on a 375-point screen, page 2 starts at 750.
  for (std::size_t i = 0; i < pageHolders.size(); ++i) {
    auto page = std::dynamic_pointer_cast<MasterRoadView>(
        UINib::nibWithNibName(MasterRoadView::kNibName)->instantiateWithOwner(nullptr).at(0));
    CGRect frame = pageHolders[i]->frame();
    frame.origin.x = w * static_cast<CGFloat>(i);
    frame.size.width = w;
    pageHolders[i]->setFrame(frame);
    pageHolders[i]->addSubview(page);
    masterRoadViews_.push_back(page);
  }
}

void MasterRoadViewController::initializeReloadGestureRecognizer() {
  // Starts disabled. loadMaster and showNetwordFail enable it, and reloadData disables it again
  // while a request runs.
  reloadRecognizer_ = UITapGestureRecognizer::create();
  addScreenAction(*reloadRecognizer_, std::static_pointer_cast<MasterRoadViewController>(shared_from_this()),
                  tapToReload());
  contentView->addGestureRecognizer(reloadRecognizer_);
  reloadRecognizer_->setEnabled(false);
}

void MasterRoadViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  fitMasterRoadView();
}

void MasterRoadViewController::fitMasterRoadView() {
  // On screens taller than 480 points, each page is centered in its holder 40 points above the
  // middle; shorter screens keep the nib position.
  if (UIScreen::mainScreen()->bounds().size.height > 480) {
    for (std::size_t i = 0; i < masterRoadViews_.size() && i < pageHolders.size(); ++i) {
      const CGSize holder = pageHolders[i]->frame().size;
      masterRoadViews_[i]->setCenter(CGPointMake(holder.width / 2, holder.height / 2 - 40));
    }
  }
  if (masterRoadViews_.empty() || !viewHistory) return;
  // The summary sits 10 points under the first page.
  const CGFloat pageBottom = pageHolders[0]->frame().origin.y + CGRectGetMaxY(masterRoadViews_[0]->frame());
  CGRect frame = viewHistory->frame();
  frame.origin.y = pageBottom + 10;
  viewHistory->setFrame(frame);
}

void MasterRoadViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // A timer exists only once the stage settings were there: restart it.
  if (timer_) startTimer();
}

void MasterRoadViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  // Invalidated but kept, so viewDidAppear knows to start a fresh timer.
  if (timer_) timer_->invalidate();
}

void MasterRoadViewController::startTimer() {
  // Only one timer runs at a time, and the weak capture keeps the repeating timer from holding the
  // screen alive.
  if (timer_) timer_->invalidate();
  std::weak_ptr<MasterRoadViewController> weak =
      std::static_pointer_cast<MasterRoadViewController>(shared_from_this());
  timer_ = Timer::scheduledTimer(1, true, [weak](Timer&) {
    if (auto self = weak.lock()) self->timeCount();
  });
}

void MasterRoadViewController::fillPage(const std::shared_ptr<MasterConfig>& config) {
  // The page is chosen by the config's starType, not by its position in the list; a null config,
  // or a starType outside the pages, is ignored.
  if (!config || config->starType < 0 || static_cast<std::size_t>(config->starType) >= masterRoadViews_.size()) return;
  masterRoadViews_[static_cast<std::size_t>(config->starType)]->setState(UserCenter::myUserCenter()->myUser(),
                                                                        masterInfo_, config);
}

void MasterRoadViewController::loadMaster() {
  // The counts read 0 until masterInfo_ is set.
  labelCopperNum->setText(std::to_string(masterInfo_ ? masterInfo_->copperNum : 0));
  labelSliverNum->setText(std::to_string(masterInfo_ ? masterInfo_->sliverNum : 0));
  labelGoldNum->setText(std::to_string(masterInfo_ ? masterInfo_->goldNum : 0));
  auto manager = MasterInfoManager::sharedManager();
  // Without the stage settings, only the toast and the retry tap come up and nothing below runs:
  // no timer, no share image, and the first-in scroll stays pending.
  if (!manager->tryGetMasterConfigInfo()) {
    showNetwordFail();
    return;
  }
  masterConfigs_ = manager->getMasterRequirement().value_or(MasterInfoManager::MasterConfigs{});
  masterBasic_ = manager->getMasterBasic().value_or(MasterInfoManager::MasterConfigs{});
  if (!masterBasic_.empty()) fillPage(masterBasic_.front());
  // The stages after the entry, as many as the settings give (one page
  // fewer than there are pages at most).
  for (std::size_t k = 0; k < masterConfigs_.size() && k + 1 < kPageCount; ++k) fillPage(masterConfigs_[k]);
  if (isFirstIn_) {
    scrollToCurrentPage();
    isFirstIn_ = false;
  }
  timeCount();
  startTimer();
  // The tap stays enabled after a load, so tapping the page area starts a new info request unless
  // one is already running.
  reloadRecognizer_->setEnabled(true);
  // The share image is drawn only from a load that has real info, since it captures the filled
  // page and the medal counts.
  if (infoArrived_) {
    imageShare_ = makeShareImage();
    if (buttonShare) buttonShare->setHidden(!(masterInfo_ && masterInfo_->isMaster));
  }
}

std::size_t MasterRoadViewController::currentPageIndex() const {
  // Non-masters stay on page 0. For masters, type 0 goes to page 1, type 1 to page 2, types 2 and
  // 3 to page 3, and any other type to page 0.
  if (!masterInfo_ || !masterInfo_->isMaster) return 0;
  switch (masterInfo_->type) {
    case 0:
      return 1;
    case 1:
      return 2;
    case 2:
    case 3:
      return 3;
    default:
      return 0;
  }
}

void MasterRoadViewController::scrollToCurrentPage() {
  const std::size_t page = currentPageIndex();
  // Skips the scroll when the index is past the holders.
  if (page >= pageHolders.size()) return;
  scrollView->setContentOffset(CGPointMake(pageHolders[page]->frame().origin.x, 0), false);
}

void MasterRoadViewController::timeCount() {
  // The remaining time is the expiry minus server time. With no expiry the difference is negative,
  // so every page shows the zero text.
  const double expire = masterInfo_ && masterInfo_->expireTime ? *masterInfo_->expireTime : 0;
  const std::string text = formatTime(expire - CommonUtil::getCurrentServerTime());
  for (const auto& page : masterRoadViews_) page->updateTimeText(text);
}

std::string MasterRoadViewController::formatTime(double seconds) {
  // For example, 90061 seconds is 1 day, 1 hour, 1 minute and 1 second, printed as 1天 01: 01: 01;
  // the day count is not padded.
  if (seconds < 0) return "0天 00: 00: 00";
  const auto s = static_cast<long>(seconds);
  char text[64];
  std::snprintf(text, sizeof text, "%ld天 %02ld: %02ld: %02ld", s / 86400, (s % 86400) / 3600, (s % 3600) / 60,
                s % 60);
  return text;
}

void MasterRoadViewController::didGetMyMasterInfoSuccess(const std::shared_ptr<Master>& master) {
  masterInfo_ = master;
  infoArrived_ = true;
  loadMaster();
  isLoading_ = false;
  auto service = UserService::getInstance();
  // Clears the slot only if it still points here, so a newer delegate is left alone.
  if (service->getMyMasterInfoDelegate.lock().get() == static_cast<GetMyMasterInfoDelegate*>(this)) {
    service->getMyMasterInfoDelegate.reset();
  }
}

void MasterRoadViewController::didGetMyMasterInfoFail(const UserServiceResult&) {
  showNetwordFail();
  isLoading_ = false;
  auto service = UserService::getInstance();
  if (service->getMyMasterInfoDelegate.lock().get() == static_cast<GetMyMasterInfoDelegate*>(this)) {
    service->getMyMasterInfoDelegate.reset();
  }
}

void MasterRoadViewController::showNetwordFail() {
  reloadRecognizer_->setEnabled(true);
  KXToast::makeToast(kNetworkFailure, 0);
}

void MasterRoadViewController::reloadData(FirstLoadView&) { reloadData(); }

void MasterRoadViewController::reloadData() {
  // Ignored while a request is running, so repeated taps start only one.
  if (isLoading_) return;
  reloadRecognizer_->setEnabled(false);
  infoArrived_ = false;
  auto service = UserService::getInstance();
  service->getMyMasterInfoDelegate = std::static_pointer_cast<MasterRoadViewController>(shared_from_this());
  service->startGetMyMasterInfo();
  isLoading_ = true;
}

std::shared_ptr<UIImage> MasterRoadViewController::makeShareImage() {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  // Picks the page to capture: type + 1 capped at 3, or 1 when there is no info or the type is
  // negative. Type 0 gives page 1 at x = w; type 5 gives page 3 at x = 3w.
  const std::size_t n = std::min<std::size_t>(masterInfo_ && masterInfo_->type >= 0 ? masterInfo_->type + 1 : 1, 3);
  const CGFloat contentHeight = viewMasterRoadContent->frame().size.height;
  const auto page = KXImageCompressor::imageFromView(
      viewMasterRoadContent, CGRectMake(w * static_cast<CGFloat>(n), 0, w, contentHeight));
  // The medal pill is captured from the page area at its current frame.
  const auto stars = KXImageCompressor::imageFromView(contentView, viewHistory->frame());
  // Returns null if either capture fails, in which case sharePayload sends no image data.
  if (!page || !stars) return nullptr;
  const CGSize a = page->size();
  auto container = UIView::create(CGRectMake(0, 0, a.width, a.height + kShareTemplateHeight));
  container->setBackgroundColor(UIColor::whiteColor());
  auto pageView = UIImageView::create(CGRectMake(0, 0, a.width, a.height));
  pageView->setImage(page);
  container->addSubview(pageView);
  const CGFloat firstPageBottom = pageHolders[0]->frame().origin.y + CGRectGetMaxY(masterRoadViews_[0]->frame());
  // w / 2 − 98 recenters the 196-wide pill, and its y is 10 below the first page's bottom, the
  // same spot fitMasterRoadView gives the live pill.
  auto starsView = UIImageView::create(CGRectMake(w / 2 - 98, firstPageBottom + 10, stars->size().width,
                                                  stars->size().height));
  starsView->setImage(stars);
  container->addSubview(starsView);
  // The template image is stacked under the page capture at kShareTemplateHeight, and the whole
  // container is rendered into one image.
  auto footer = UIImageView::create(CGRectMake(0, a.height, a.width, kShareTemplateHeight));
  footer->setImage(UIImage::imageNamed("image_master_share_template"));
  container->addSubview(footer);
  return KXImageCompressor::imageFromView(container);
}

std::string MasterRoadViewController::stageName() const {
  const std::int64_t type = masterInfo_ ? masterInfo_->type : 0;
  // Types below 1, and types without a config, use the generic name. Otherwise type t reads
  // masterConfigs_[t − 1], so type 2 takes the second requirement's name.
  if (type < 1) return "达人";
  const auto index = static_cast<std::size_t>(type - 1);
  return index < masterConfigs_.size() && masterConfigs_[index] ? masterConfigs_[index]->starName : "达人";
}

void MasterRoadViewController::actionButtonShare(UIControl&) {
  std::weak_ptr<MasterRoadViewController> weak =
      std::static_pointer_cast<MasterRoadViewController>(shared_from_this());
  // The share panel asks for the payload per share type once the user picks one. If the screen is
  // gone by then, a bare object with the same fixed fields is returned.
  auto block = std::make_shared<SoftwareShareDataBlock>([weak](std::int32_t shareType) {
    auto self = weak.lock();
    return self ? self->sharePayload(shareType)
                : std::make_shared<UserShareObject>(kShareSource, 0, shareType, kShareKey);
  });
  // The panel is made by name through the screen table and presented without animation, only when
  // both the panel and a navigation controller exist.
  auto panel = ScreenTable::create(kShareScreen, "initWithDefaultNibName", {std::any(block)});
  if (auto navigation = navigationController(); panel && navigation) navigation->presentViewController(panel, false, nullptr);
}

std::shared_ptr<UserShareObject> MasterRoadViewController::sharePayload(std::int32_t shareType) const {
  auto object = std::make_shared<UserShareObject>(kShareSource, 0, shareType, kShareKey);
  object->shareText = "我在@Kelvo 上争当学霸，帮助同学们解答了许多作业疑难，成功晋级" + stageName() +
                      "，快来膜拜吧~ #Kelvo 作业答疑神器#下载地址：" +
                      object->linkWithShareParameters(RankShareView::downloadPageAddress());
  if (imageShare_) object->imageData = UIImagePNGRepresentation(imageShare_);
  // Both links carry the object's share parameters: the text links to the download page, and the
  // URL to the landing path on the configured site.
  object->shareUrl = object->linkWithShareParameters(ServerConfig::shared()->siteAddress(kLandingPath));
  // The timeline type uses the full share text as its title; every other type gets the fixed
  // title.
  object->shareTitle = shareType == kShareTypeTimeline ? object->shareText : std::string(kShareTitle);
  return object;
}

void MasterRoadViewController::goBack(UIControl&) {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace kelvo
