/*
 * Builds the daily article screen in code and runs it: an article page, a reload cover and a
 * bottom bar with praise, spit and comment counts. The builder registered in registerClass lays
 * out the views and hands them to the screen's outlets. viewDidLoad then calls loadData, which
 * fetches the article record; handleDetail stores its fields and loads the link into the front
 * page, and a finished page slides the bar in. Praise and spit change the bar before the server
 * replies, and a failure reply takes that change back. Two page controllers swap roles when the
 * reader drags to the previous or next article, and every step reads and writes the shared
 * dailyID_.
 */
#include "daily/screen/DailyDetailViewController.h"

#include <utility>

#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "daily/feed/DailyManager.h"
#include "daily/screen/DailyArticleActions.h"
#include "daily/screen/DailyCommentViewController.h"
#include "daily/service/DailyGettingService.h"
#include "daily/service/DailyService.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXToast.h"
#include "kit/view/KXProgressView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationController.h"
#include "social/UserShareObject.h"
#include "web/WebViewManager.h"
#include "web/screen/WebScreenInterface.h"

namespace kelvo {
namespace {

// Height of the bottom bar and of each reaction button in it.
constexpr double kBarHeight = 49;
constexpr const char* kEventPraise = "3202";
constexpr const char* kEventSpit = "3203";
constexpr const char* kEventPageFailed = "9026";
// Passed with the page-failed event to logRequestIfFail when the page fails; kCancelledLoad is the
// error code that the failure handler ignores.
constexpr std::int64_t kRequestFailed = -2;
constexpr long kCancelledLoad = -999;

// Grey marks a reaction the reader may still give; the praise and spit colours mark one already
// given (see updateBottomBar).
UIColor greyCountColor() { return UIColor::colorWithWhite(184.0 / 255, 1); }
UIColor praiseColor() { return UIColor::colorWithRed(0xE7 / 255.0, 0x6B / 255.0, 0x2E / 255.0, 1); }
UIColor spitColor() { return UIColor::colorWithRed(0x97 / 255.0, 0xC6 / 255.0, 0xE1 / 255.0, 1); }

// The event id is sent as both the event and its label.
void logEvent(const char* id) { KXUMSAgent::getInstance()->logEvent(id, id); }

// A missing or null key gives an empty string, a string value is returned as it is, and any other
// kind of value is turned into text by dump().
std::string textOf(const Value& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// One reaction button: its state picture left of its count.
void buildReaction(const std::shared_ptr<UIView>& bar, CGFloat x, CGFloat width, std::shared_ptr<UIButton>& button,
                   std::shared_ptr<UIImageView>& state, std::shared_ptr<UILabel>& count) {
  // Each reaction button covers its whole slot, so a tap anywhere in that third counts. Example:
  // slot x 0, width 120 gives a picture from 34 to 58 and a count label from 62, 56 wide, both
  // placed around the slot's centre at 60.
  button = UIButton::create(CGRectMake(x, 0, width, kBarHeight));
  bar->addSubview(button);
  state = UIImageView::create(CGRectMake(x + width / 2 - 26, 12, 24, 24));
  state->setContentMode(UIViewContentMode::ScaleAspectFit);
  bar->addSubview(state);
  count = UILabel::create(CGRectMake(x + width / 2 + 2, 12, width / 2 - 4, 24));
  count->setFont(UIFont::systemFontOfSize(14));
  count->setTextColor(greyCountColor());
  count->setText("0");
  bar->addSubview(count);
}

// The owner is cast to this screen; if the cast fails the views are still built, but no outlets or
// actions are wired.
NibObjects buildDetailScreen(const std::shared_ptr<KVCObject>& ownerObject) {
  auto ui = WebScreenInterface::withTitleBar("", false);
  ui.labelTitle->setText("每日精选");
  auto owner = std::dynamic_pointer_cast<DailyDetailViewController>(ownerObject);
  const CGRect bounds = ui.view->bounds();
  const CGFloat w = bounds.size.width;
  const CGFloat top = WebScreenInterface::kBarTop + WebScreenInterface::kBarHeight;
  // The template's own page area is dropped; the content view built below takes its place.
  ui.pageArea->removeFromSuperview();

  const CGRect barFrame = ui.bar->frame();
  // The share button is pinned to the right end, level with the lower kBarHeight of the title bar;
  // viewDidLoad hides it until a page finishes loading.
  auto share = UIButton::create(CGRectMake(w - 60, barFrame.size.height - WebScreenInterface::kBarHeight, 56,
                                           WebScreenInterface::kBarHeight));
  share->setTitle("分享", UIControlStateNormal);
  share->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  ui.bar->addSubview(share);

  auto content = UIView::create(CGRectMake(0, top, w, bounds.size.height - top));
  content->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  content->setClipsToBounds(true);
  content->setBackgroundColor(UIColor::whiteColor());
  // Index 0 keeps the title bar and the later views above the content.
  ui.view->insertSubview(content, 0);
  auto front = std::make_shared<DailyWebViewController>();
  auto other = std::make_shared<DailyWebViewController>();
  // The spare page is added first, so the front page lies above it.
  for (const auto& pair : {other, front}) {
    auto page = pair->view();
    page->setFrame(content->bounds());
    content->addSubview(page);
  }
  other->view()->setHidden(true);

  // The reload cover uses the content frame and sits above it. Its tap gesture is attached in
  // viewDidLoad, not here.
  auto reload = UIView::create(content->frame());
  reload->setBackgroundColor(UIColor::whiteColor());
  auto reloadText = UILabel::create(CGRectMake(0, 140, w, 30));
  reloadText->setText("加载失败，点击屏幕重新加载");
  reloadText->setTextAlignment(NSTextAlignment::Center);
  reloadText->setTextColor(UIColor::colorWithWhite(0.5, 1));
  reload->addSubview(reloadText);
  reload->setHidden(true);
  ui.view->addSubview(reload);

  // The bar starts at y = view height, below sight, until showBottomBar sets the constraint to 0.
  auto bar = UIView::create(CGRectMake(0, bounds.size.height, w, kBarHeight));
  bar->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
  auto line = UIView::create(CGRectMake(0, 0, w, 0.5));
  line->setBackgroundColor(UIColor::colorWithWhite(0.85, 1));
  bar->addSubview(line);
  ui.view->addSubview(bar);
  // The three reactions each take a third of the width.
  const CGFloat third = w / 3;
  std::shared_ptr<UIButton> praise, spit, comment;
  std::shared_ptr<UIImageView> praiseState, spitState, commentState;
  std::shared_ptr<UILabel> praiseCount, spitCount, commentCount;
  buildReaction(bar, 0, third, praise, praiseState, praiseCount);
  buildReaction(bar, third, third, spit, spitState, spitCount);
  buildReaction(bar, 2 * third, third, comment, commentState, commentCount);
  // Only the comment picture is fixed here; updateBottomBar sets the praise and spit pictures from
  // their enabled flags.
  commentState->setImage(UIImage::imageNamed("image_daily_detail_comment"));

  // view.bottom = bar.bottom + constant: -49 puts the bar just below sight.
  auto barBottom = NSLayoutConstraint::constraintWithItem(ui.view, NSLayoutAttribute::Bottom, NSLayoutRelation::Equal,
                                                          bar, NSLayoutAttribute::Bottom, 1,
                                                          DailyDetailViewController::kHiddenBarOffset);
  ui.view->addConstraint(barBottom);
  auto contentTop = NSLayoutConstraint::constraintWithItem(content, NSLayoutAttribute::Top, NSLayoutRelation::Equal,
                                                           ui.view, NSLayoutAttribute::Top, 1, top);
  ui.view->addConstraint(contentTop);

  // The root view is set before the outlets, so the screen owns its views even if the owner cast
  // failed.
  if (auto screen = std::dynamic_pointer_cast<UIViewController>(ownerObject)) screen->setView(ui.view);
  if (owner) {
    owner->buttonBack = ui.buttonBack;
    owner->webViewController = front;
    owner->webViewControllerOther = other;
    owner->reloadView = reload;
    owner->viewBottomBar = bar;
    owner->buttonPraise = praise;
    owner->buttonSpit = spit;
    owner->buttonShare = share;
    owner->buttonComment = comment;
    owner->contentView = content;
    owner->constraintBottomBar = barBottom;
    owner->constraintTop = contentTop;
    owner->imageViewPraiseState = praiseState;
    owner->imageViewSpitState = spitState;
    owner->labelPraiseNum = praiseCount;
    owner->labelSplitNum = spitCount;
    owner->labelCommentNum = commentCount;
    // The same action methods are also registered by name in registerClass.
    addScreenAction(*ui.buttonBack, owner, &DailyDetailViewController::onButtonBack, UIControlEventTouchUpInside);
    addScreenAction(*share, owner, &DailyDetailViewController::onButtonShare, UIControlEventTouchUpInside);
    addScreenAction(*praise, owner, &DailyDetailViewController::onButtonPraise, UIControlEventTouchUpInside);
    addScreenAction(*spit, owner, &DailyDetailViewController::onButtonSpit, UIControlEventTouchUpInside);
    addScreenAction(*comment, owner, &DailyDetailViewController::onButtonComment, UIControlEventTouchUpInside);
  }
  // Only the root view is returned; the screen reaches every other view through the outlets set
  // above.
  return {ui.view};
}

}  // namespace

DailyDetailViewController::DailyDetailViewController() : BaseViewController(kName) {}

DailyDetailViewController::DailyDetailViewController(std::int64_t dailyID)
    : BaseViewController(kName), dailyID_(dailyID) {}

// The URL and image given here are overwritten by handleDetail once the article record arrives.
DailyDetailViewController::DailyDetailViewController(std::string dailyURL, std::int64_t dailyID, std::string imageUrl)
    : BaseViewController(kName), dailyID_(dailyID), dailyURL_(std::move(dailyURL)), dailyImageUrl_(std::move(imageUrl)) {}

DailyDetailViewController::~DailyDetailViewController() {
  for (auto token : observers_) NotificationCenter::defaultCenter()->removeObserver(token);
  // Only this screen's requests and slots: another article may be open below.
  auto service = DailyService::getInstance();
  // The casts pick the delegate base that each cancel call expects, since this screen is both a
  // praise and a spit delegate.
  service->cancelMakeDailyPraise(static_cast<const MakeDailyPraiseDelegate*>(this));
  service->cancelMakeDailySpit(static_cast<const MakeDailySpitDelegate*>(this));
  service->clearMakeDailyPraiseDelegate(this);
  service->clearMakeDailySpitDelegate(this);
  DailyGettingService::getInstance()->stopGetDailyPaperDetail(this);
  // Both objects are checked because viewDidLoad, which creates the gesture, may never have run.
  if (reloadGesture_ && reloadView) reloadView->removeGestureRecognizer(reloadGesture_);
  // Clearing both delegates stops either page from reporting to this screen after it is destroyed.
  for (const auto& pair : {webViewController, webViewControllerOther}) {
    if (pair) pair->setDelegate(nullptr);
  }
}

// Registers the builder under kName, the property "jumpBack", two named initializers, and the
// action names that the interface can call.
void DailyDetailViewController::registerClass() {
  UINib::registerBuilder(kName, buildDetailScreen);
  ScreenTable::define<DailyDetailViewController, BaseViewController>(kName)
      .property("jumpBack", &DailyDetailViewController::jumpBack, &DailyDetailViewController::setJumpBack)
      .initializer("initWithDailyId:", [](std::int64_t id) { return std::make_shared<DailyDetailViewController>(id); })
      .initializer("initWithDailyURL:dailyId:imageUrl:", [](std::string url, std::int64_t id, std::string image) {
        return std::make_shared<DailyDetailViewController>(std::move(url), id, std::move(image));
      });
  nameScreenActions(kName, screenAction("onButtonBack:", &DailyDetailViewController::onButtonBack),
                    screenAction("onButtonComment:", &DailyDetailViewController::onButtonComment),
                    screenAction("onButtonPraise:", &DailyDetailViewController::onButtonPraise),
                    screenAction("onButtonShare:", &DailyDetailViewController::onButtonShare),
                    screenAction("onButtonSpit:", &DailyDetailViewController::onButtonSpit),
                    screenAction("handleReload:", &DailyDetailViewController::handleReload));
}

// Gives the shared handle used wherever the screen is passed as a delegate, observer or action
// target.
std::shared_ptr<DailyDetailViewController> DailyDetailViewController::self() {
  return sharedFromThisAs<DailyDetailViewController>();
}

void DailyDetailViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  buttonShare->setHidden(true);
  // The bar stays out of sight until webViewDidFinishLoad calls showBottomBar.
  constraintBottomBar->setConstant(kHiddenBarOffset);
  praiseCounter_ = spitCounter_ = 0;
  isPraiseEnable_ = isSpitEnable_ = true;
  labelPraiseNum->setText("0");
  labelSplitNum->setText("0");
  progressView_ = KXProgressView::defaultProgresView();
  view()->addSubview(progressView_);
  // Both page controllers become children, but only the front one gets this screen as its
  // delegate; the spare stays silent until slideIn swaps them.
  for (const auto& pair : {webViewController, webViewControllerOther}) addChildViewController(pair);
  webViewController->setDelegate(self());
  webViewControllerOther->setDelegate(nullptr);
  reloadGesture_ = UITapGestureRecognizer::create();
  addScreenAction(*reloadGesture_, self(), &DailyDetailViewController::handleReload);
  reloadView->addGestureRecognizer(reloadGesture_);
  // The comment screen posts this when a comment is added; handleDailyNumberIncrease bumps the
  // comment count for the matching article.
  observers_.push_back(NotificationCenter::defaultCenter()->addObserver(
      self(), &DailyDetailViewController::handleDailyNumberIncrease, DailyCommentNumberIncreasedNotification));
  // Shows zero counts and available reactions until the record arrives.
  updateBottomBar();
  loadData();
  KXUMSAgent::getInstance()->logPaperId(dailyID_);
}

// ---- Loading ----

void DailyDetailViewController::loadData() {
  reloadView->setHidden(true);
  finishLoadingData_ = false;
  // Neighbours are cleared first, so a drag made before the reply arrives is ignored by slideIn.
  preDailyID_ = nextDailyID_ = kNoNeighbour;
  progressView_->didStartLoad();
  buttonShare->setHidden(true);
  std::weak_ptr<DailyDetailViewController> weak = self();
  // The asked id is captured so that a reply arriving after slideIn has moved the screen to
  // another article is dropped.
  const std::int64_t asked = dailyID_;
  DailyGettingService::getInstance()->startGetDailyPaperDetail(
      dailyID_, self(),
      [weak, asked](const std::optional<Value>& detail, const std::shared_ptr<ServiceResultObject>& result) {
        auto me = weak.lock();
        // A reply for an article the screen has left is not this page's.
        if (!me || me->dailyID_ != asked) return;
        // A missing result object gives code -1, which handleDetail treats as a failure.
        me->handleDetail(detail, result ? result->code : -1);
      });
}

void DailyDetailViewController::handleDetail(const std::optional<Value>& detail, std::int64_t code) {
  // On failure finishLoadingData_ stays false, so a tap on the reload cover sends the detail
  // request again rather than only reloading the page.
  if (code != 0 || !detail || !detail->is_object()) {
    progressView_->didFinishLoad();
    webView()->setHidden(true);
    reloadView->setHidden(false);
    finishLoadingData_ = false;
    return;
  }
  const Value& record = *detail;
  dailyURL_ = textOf(record, "linkUrl");
  dailyTitle_ = textOf(record, "title");
  dailyImageUrl_ = textOf(record, "imgUrl");
  // Missing counts read as 0; missing neighbour ids read as kNoNeighbour, which turns off dragging
  // in that direction.
  praiseCounter_ = dailyIntegerOf(record, "zanNum", 0);
  spitCounter_ = dailyIntegerOf(record, "tucaoNum", 0);
  commentCounter_ = dailyIntegerOf(record, "pinglunNum", 0);
  preDailyID_ = dailyIntegerOf(record, "preId", kNoNeighbour);
  nextDailyID_ = dailyIntegerOf(record, "nextId", kNoNeighbour);
  cateID_ = dailyIntegerOf(record, "cateId", 0);
  cateTitle_ = textOf(record, "cateName");
  isPraiseEnable_ = isSpitEnable_ = true;
  // canComment defaults to 1. commentType 1 ties the praise flag to canComment, and commentType 2
  // ties the spit flag to it. Example: commentType 2 with canComment 0 shows spit as already given
  // while praise stays open. Any other type leaves both reactions open.
  const bool canComment = dailyIntegerOf(record, "canComment", 1) != 0;
  switch (dailyIntegerOf(record, "commentType", 0)) {
    case 1:
      isPraiseEnable_ = canComment;
      break;
    case 2:
      isSpitEnable_ = canComment;
      break;
    default:
      break;
  }
  // With jumpBack_ set, the neighbours come from DailyManager's list instead of the record.
  if (jumpBack_) {
    auto manager = DailyManager::shareManager();
    preDailyID_ = manager->queryLastDailyRecommendIDWithDailyID(dailyID_);
    nextDailyID_ = manager->queryNextDailyRecommendIDWithDailyID(dailyID_);
  }
  if (auto front = webView()) {
    // The hint texts tell the reader whether a drag up or down leads anywhere.
    if (front->topLabel()) front->topLabel()->setText(preDailyID_ == kNoNeighbour ? kFirstHint : DailyWebView::kPullDownHint);
    if (front->bottomLabel()) {
      front->bottomLabel()->setText(nextDailyID_ == kNoNeighbour ? kLastHint : DailyWebView::kPullUpHint);
    }
  }
  updateBottomBar();
  // The flag is set before the page loads, so a later page failure retried from the reload cover
  // only reloads the page.
  finishLoadingData_ = true;
  loadWebData();
}

// Shows the page in place of the reload cover and loads dailyURL_ through WebViewManager's
// request.
void DailyDetailViewController::loadWebData() {
  webView()->setHidden(false);
  reloadView->setHidden(true);
  webView()->loadRequest(WebViewManager::getCustomURLRequestWithURLString(dailyURL_));
}

// Retries the page if the record already arrived, otherwise the whole record request.
void DailyDetailViewController::handleReload(UIGestureRecognizer&) {
  if (finishLoadingData_) {
    loadWebData();
  } else {
    loadData();
  }
}

// ---- The page ----

void DailyDetailViewController::webViewDidStartLoad(UIWebView&) {
  // A start while the progress view is already loading, such as a sub-frame, does not restart it.
  if (!progressView_->isLoading()) {
    progressView_->didStartLoad();
    buttonShare->setHidden(true);
  }
}

void DailyDetailViewController::webViewDidFinishLoad(UIWebView&) {
  progressView_->didFinishLoad();
  // Share appears only once a page has fully loaded, and the bar slides in with it.
  buttonShare->setHidden(false);
  showBottomBar();
}

void DailyDetailViewController::webView(UIWebView&, const Error& error) {
  // An error with this code leaves the page and the reload cover as they are.
  if (error.code == kCancelledLoad) return;
  KXUMSAgent::getInstance()->logRequestIfFail(kEventPageFailed, kRequestFailed);
  progressView_->didFinishLoad();
  webView()->setHidden(true);
  buttonShare->setHidden(true);
  reloadView->setHidden(false);
}

// followDailyLink decides whether the page loads the request. The closure lets it open the share
// panel by firing the share button's action as if it had been tapped.
bool DailyDetailViewController::webView(UIWebView& page, const NSURLRequest& request,
                                        UIWebViewNavigationType) {
  auto share = buttonShare;
  return followDailyLink(
      page, request, navigationController(), jumpBack_,
      [share] { share->sendActionsForControlEvents(UIControlEventTouchUpInside); }, cateTitle_, cateID_);
}

// ---- The bar ----

void DailyDetailViewController::showBottomBar() {
  // With a constant of 0 the view's bottom meets the bar's bottom, so the bar is fully in sight;
  // the animated layout slides it up.
  constraintBottomBar->setConstant(0);
  auto v = view();
  UIView::animateWithDuration(kBarSeconds, [v] { v->layoutIfNeeded(); });
}

// Writes only the praise and spit counts; the comment count is written by updateBottomBar.
void DailyDetailViewController::showCounts() {
  labelPraiseNum->setText(std::to_string(praiseCounter_));
  labelSplitNum->setText(std::to_string(spitCounter_));
}

void DailyDetailViewController::updateBottomBar() {
  showCounts();
  labelCommentNum->setText(std::to_string(commentCounter_));
  // An available reaction shows its normal picture and a grey count; a given one shows its given
  // picture and its own colour.
  imageViewPraiseState->setImage(UIImage::imageNamed(isPraiseEnable_ ? kPraiseNormalImage : kPraiseGivenImage));
  labelPraiseNum->setTextColor(isPraiseEnable_ ? greyCountColor() : praiseColor());
  imageViewSpitState->setImage(UIImage::imageNamed(isSpitEnable_ ? kSpitNormalImage : kSpitGivenImage));
  labelSplitNum->setTextColor(isSpitEnable_ ? greyCountColor() : spitColor());
}

namespace {

// Grows `state` to 1.5 and back in two steps while `other` takes no touches.
void pulse(const std::shared_ptr<UIImageView>& state, const std::shared_ptr<UIButton>& other) {
  // The opposite button takes no touches through both animation steps and is turned back on only
  // when the second step ends.
  other->setUserInteractionEnabled(false);
  UIView::animateWithDuration(
      DailyDetailViewController::kReactionStepSeconds,
      [state] {
        state->setTransform(CGAffineTransformMakeScale(DailyDetailViewController::kReactionScale,
                                                       DailyDetailViewController::kReactionScale));
      },
      [state, other](bool) {
        UIView::animateWithDuration(
            DailyDetailViewController::kReactionStepSeconds,
            [state] { state->setTransform(CGAffineTransformIdentity); },
            [other](bool) { other->setUserInteractionEnabled(true); });
      });
}

}  // namespace

// Redraws the bar at once for a given praise, with spit back to available, before any reply from
// the server.
void DailyDetailViewController::makePraiseAnimation() {
  imageViewPraiseState->setImage(nullptr);
  imageViewSpitState->setImage(UIImage::imageNamed(kSpitNormalImage));
  labelSplitNum->setTextColor(greyCountColor());
  imageViewPraiseState->setImage(UIImage::imageNamed(kPraiseGivenImage));
  labelPraiseNum->setTextColor(praiseColor());
  pulse(imageViewPraiseState, buttonSpit);
}

void DailyDetailViewController::makeSpitAnimation() {
  imageViewSpitState->setImage(nullptr);
  imageViewPraiseState->setImage(UIImage::imageNamed(kPraiseNormalImage));
  labelPraiseNum->setTextColor(greyCountColor());
  imageViewSpitState->setImage(UIImage::imageNamed(kSpitGivenImage));
  labelSplitNum->setTextColor(spitColor());
  pulse(imageViewSpitState, buttonPraise);
}

void DailyDetailViewController::presentLogin() { presentDailyLogin(*this, self()); }

// A logged-out reader is sent to login, and a second praise only shows a toast. Otherwise the
// request is sent and the counts change at once; if spit was given, it is taken off and recorded
// in praiseUndidSpit_. Example: praise 5, spit 3 with spit given becomes praise 6, spit 2 with
// praiseUndidSpit_ true.
void DailyDetailViewController::onButtonPraise(UIControl&) {
  if (!UserCenter::myUserCenter()->isLoggedIn()) return presentLogin();
  if (!isPraiseEnable_) return KXToast::makeToast(kPraisedAlready, 0);
  auto service = DailyService::getInstance();
  service->setMakeDailyPraiseDelegate(self());
  service->startMakeDailyPraise(dailyID_);
  ++praiseCounter_;
  praiseUndidSpit_ = !isSpitEnable_;
  if (praiseUndidSpit_) --spitCounter_;
  isPraiseEnable_ = false;
  isSpitEnable_ = true;
  makePraiseAnimation();
  showCounts();
  logEvent(kEventPraise);
}

// Mirrors onButtonPraise with the roles swapped; spitUndidPraise_ records whether a given praise
// was removed.
void DailyDetailViewController::onButtonSpit(UIControl&) {
  if (!UserCenter::myUserCenter()->isLoggedIn()) return presentLogin();
  if (!isSpitEnable_) return KXToast::makeToast(kSpatAlready, 0);
  auto service = DailyService::getInstance();
  service->setMakeDailySpitDelegate(self());
  service->startMakeDailySpit(dailyID_);
  ++spitCounter_;
  spitUndidPraise_ = !isPraiseEnable_;
  if (spitUndidPraise_) --praiseCounter_;
  isSpitEnable_ = false;
  isPraiseEnable_ = true;
  makeSpitAnimation();
  showCounts();
  logEvent(kEventSpit);
}

void DailyDetailViewController::didMakeDailyPraiseFail(const DailyServiceResult& result, std::int64_t dailyId) {
  takeBackReaction(result, dailyId, true);
}

void DailyDetailViewController::didMakeDailySpitFail(const DailyServiceResult& result, std::int64_t dailyId) {
  takeBackReaction(result, dailyId, false);
}

// Continuing the praise example, a failure gives praise 6 to 5, praise open again, spit 2 to 3 and
// spit shown as given once more.
void DailyDetailViewController::takeBackReaction(const DailyServiceResult& result, std::int64_t dailyId, bool praise) {
  // The bar showed the reaction before the request: take it back, so that
  // the reader sees the true counts and may try again.
  bool& enabled = praise ? isPraiseEnable_ : isSpitEnable_;
  // A reply for another article is ignored, as is one whose reaction is already open again, for
  // example because the reader has since chosen the other reaction.
  if (dailyId != dailyID_ || enabled) return;
  (praise ? praiseCounter_ : spitCounter_) -= 1;
  enabled = true;
  if (praise ? praiseUndidSpit_ : spitUndidPraise_) {
    (praise ? spitCounter_ : praiseCounter_) += 1;
    (praise ? isSpitEnable_ : isPraiseEnable_) = false;
  }
  updateBottomBar();
  // The server's reason is shown only when it has non-empty detail text.
  if (result && result->detail && !result->detail->empty()) KXToast::makeToast(*result->detail, 0);
}

void DailyDetailViewController::handleDailyNumberIncrease(const Notification& notification) {
  const Value& info = notification.userInfo();
  // A notification without an object payload, or for another article, changes nothing; a missing
  // amount adds 0.
  if (!info.is_object()) return;
  if (dailyIntegerOf(info, DailyCommentDailyIDUserInfoKey, kNoNeighbour) != dailyID_) return;
  commentCounter_ += dailyIntegerOf(info, DailyCommentIncreaseNumberUserInfoKey, 0);
  updateBottomBar();
}

void DailyDetailViewController::onButtonComment(UIControl&) { openDailyComments(*this, dailyID_, self()); }

void DailyDetailViewController::onButtonBack(UIControl&) {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- Share ----

UserShareObject DailyDetailViewController::sharePayload(std::int32_t shareType) const {
  // Builds the share content from the article's current id, URL, title and image.
  return dailySharePayload({dailyID_, dailyURL_, dailyTitle_, dailyImageUrl_}, shareType);
}

void DailyDetailViewController::onButtonShare(UIControl&) {
  std::weak_ptr<DailyDetailViewController> weak = self();
  // The closure reads the fields when the panel needs them, so it gets whatever article the screen
  // shows by then, and gives null if the screen is gone.
  presentDailySharePanel(navigationController(), [weak]() -> std::shared_ptr<DailyShareFields> {
    auto me = weak.lock();
    if (!me) return nullptr;
    return std::make_shared<DailyShareFields>(
        DailyShareFields{me->dailyID_, me->dailyURL_, me->dailyTitle_, me->dailyImageUrl_});
  });
}

// Both setters act only on the page now in front.
void DailyDetailViewController::setScrollEnabled(bool enabled) {
  if (auto page = webView()) page->scrollView()->setScrollEnabled(enabled);
}

void DailyDetailViewController::setDecelerationRate(CGFloat rate) {
  if (auto page = webView()) page->scrollView()->setDecelerationRate(rate);
}

// ---- Neighbours ----

void DailyDetailViewController::dailyWebViewDidDragTop(DailyWebView&) { loadPreDaily(); }

void DailyDetailViewController::dailyWebViewDidDragBottom(DailyWebView&) { loadNextDaily(); }

void DailyDetailViewController::loadPreDaily() { slideIn(preDailyID_, true); }

void DailyDetailViewController::loadNextDaily() { slideIn(nextDailyID_, false); }

void DailyDetailViewController::slideIn(std::int64_t neighbour, bool fromAbove) {
  // Ignored when there is no neighbour that way or a slide is already running.
  if (neighbour == kNoNeighbour || sliding_) return;
  sliding_ = true;
  auto incoming = webViewOther();
  const CGFloat height = incoming->frame().size.height;
  // The incoming page starts one full height above for the previous article or below for the next.
  // Example: a height of 500 from above starts at -500.
  incoming->setTransform(CGAffineTransformMakeTranslation(0, fromAbove ? -height : height));
  incoming->setHidden(false);
  contentView->bringSubviewToFront(incoming);
  // The bar is hidden with the slide; the next finished page load brings it back.
  constraintBottomBar->setConstant(kHiddenBarOffset);
  std::weak_ptr<DailyDetailViewController> weak = self();
  auto v = view();
  UIView::animateWithDuration(
      fromAbove ? kPreviousSlideSeconds : kNextSlideSeconds,
      [incoming, v] {
        incoming->setTransform(CGAffineTransformIdentity);
        v->layoutIfNeeded();
      },
      [weak, neighbour](bool) {
        auto me = weak.lock();
        if (!me) return;
        // The incoming page becomes the front one and alone keeps this screen as its delegate.
        std::swap(me->webViewController, me->webViewControllerOther);
        me->webViewController->setDelegate(me);
        me->webViewControllerOther->setDelegate(nullptr);
        auto left = me->webViewOther();
        me->contentView->bringSubviewToFront(left);
        left->setHidden(true);
        // The page that left is hidden and emptied so that the next slide can reuse it.
        left->loadHTMLString("", "");
        me->sliding_ = false;
        // The id changes before loadData, so that request and its reply check belong to the
        // neighbour article.
        me->dailyID_ = neighbour;
        me->loadData();
      });
}

}  // namespace kelvo
