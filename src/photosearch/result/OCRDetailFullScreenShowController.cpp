/*
 * Runs the full-screen answer pager. viewDidLoad builds a clear root with a background image view,
 * a title bar, an optional bottom bar and the paging view; the paging view is built below the
 * screen but not added. showDetailViewWithPage snapshots and blurs the screen beneath, adds the
 * pager and animates it up to contentFrame_; dismiss reverses this and takes the root off its
 * superview. The collect button's title and action follow the collected flag of the entry in
 * results_ at the pager's current page. That button is refreshed on each page change and after
 * each collect reply.
 */
#include "photosearch/result/OCRDetailFullScreenShowController.h"

#include <any>
#include <utility>

#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/KXImageCompressor.h"
#include "kit/control/KXHairlineView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "photosearch/result/OCRAnswerDetailContentView.h"
#include "photosearch/result/OCRDetailFullScreenContentView.h"
#include "photosearch/result/OCRDetailFullScreenShowControllerDelegate.h"
#include "photosearch/result/OCRResultNotifications.h"
#include "photosearch/result/OCRResultPreviewListView.h"
#include "photosearch/result/OCRSubButton.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/SystemQuestion.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/CollectQuestionService.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationController.h"
#include "web/hybrid/KXHybridViewController.h"

namespace kelvo {
namespace {

// Makes a title-bar button: the highlighted background is the same image name with "_highlighted"
// appended, and the title is white at 11 points.
std::shared_ptr<UIButton> barButton(CGRect frame, const std::string& image, const std::string& title) {
  auto button = UIButton::create(frame);
  button->setBackgroundImage(UIImage::imageNamed(image), UIControlStateNormal);
  button->setBackgroundImage(UIImage::imageNamed(image + "_highlighted"), UIControlStateHighlighted);
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(11));
  return button;
}

}  // namespace

// Binds each selector-style name to its member function under this controller's name; viewDidLoad
// and updateCollectButton attach these same members to controls.
void OCRDetailFullScreenShowController::registerActions() {
  nameScreenActions("OCRDetailFullScreenShowController",
                    screenAction("onClickShare:", &OCRDetailFullScreenShowController::onClickShare),
                    screenAction("onClickCollect:", &OCRDetailFullScreenShowController::onClickCollect),
                    screenAction("onClickAdopt:", &OCRDetailFullScreenShowController::onClickAdopt),
                    screenAction("onClickAsk:", &OCRDetailFullScreenShowController::onClickAsk),
                    screenAction("onClickUncollect:", &OCRDetailFullScreenShowController::onClickUncollect),
                    screenAction("dismiss", &OCRDetailFullScreenShowController::dismiss));
}

std::shared_ptr<OCRDetailFullScreenShowController> OCRDetailFullScreenShowController::init() {
  return std::make_shared<OCRDetailFullScreenShowController>();
}

// Stops any system-question collect or uncollect request that was started with this controller as
// owner.
OCRDetailFullScreenShowController::~OCRDetailFullScreenShowController() {
  auto service = CollectQuestionService::getInstance();
  service->stopCollectSystemQuestion(this);
  service->stopDisCollectSystemQuestion(this);
}

// The base's selfController cast back to this type; the closures below keep only weak_ptrs from
// it, so pending animations, pages and requests never keep a closed pager alive.
std::shared_ptr<OCRDetailFullScreenShowController> OCRDetailFullScreenShowController::selfShared() {
  return std::static_pointer_cast<OCRDetailFullScreenShowController>(selfController());
}

// A clear full-screen root, so the result screen stays visible until the blurred background fades
// in.
void OCRDetailFullScreenShowController::loadView() {
  auto root = UIView::create(UIScreen::mainScreen()->bounds());
  root->setBackgroundColor(UIColor::clearColor());
  setView(root);
}

void OCRDetailFullScreenShowController::viewDidLoad() {
  UIViewController::viewDidLoad();
  auto root = view();
  const CGRect b = root->bounds();
  auto self = selfShared();

  backgroundView_ = UIImageView::create(b);
  backgroundView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  root->addSubview(backgroundView_);

  // Starts at y = 20 and is 44 tall, so its bottom edge is at 64. It stays transparent until
  // showDetailViewWithPage fades it in.
  titleView_ = UIView::create(CGRectMake(0, kStatusBarHeight, b.size.width, kTitleBarHeight));
  titleView_->setBackgroundColor(UIColor::colorWithWhite(17 / 255.0, 0.6));
  titleView_->setAlpha(0);
  auto close = UIButton::create(CGRectMake(0, 0, 52, kTitleBarHeight));
  close->setBackgroundImage(UIImage::imageNamed("button_OCR_result_detail_close"), UIControlStateNormal);
  close->setAdjustsImageWhenHighlighted(true);
  addScreenAction(*close, self, &OCRDetailFullScreenShowController::dismiss, UIControlEventTouchUpInside);
  titleView_->addSubview(close);
  // Built for its action; nothing shows it.
  shareButton_ = barButton(CGRectMake(b.size.width - 111, 7, 48, 30), "button_OCR_result_detail_share", kShareTitle);
  shareButton_->setHidden(true);
  addScreenAction(*shareButton_, self, &OCRDetailFullScreenShowController::onClickShare, UIControlEventTouchUpInside);
  titleView_->addSubview(shareButton_);
  // Starts as a collect button; updateCollectButton later swaps its title and action. The flexible
  // left margin keeps it 53 points from the right edge when the width changes.
  rightButton_ = barButton(CGRectMake(b.size.width - 53, 7, 48, 30), "button_OCR_result_detail_collect", kCollectTitle);
  rightButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
  addScreenAction(*rightButton_, self, &OCRDetailFullScreenShowController::onClickCollect, UIControlEventTouchUpInside);
  titleView_->addSubview(rightButton_);
  root->addSubview(titleView_);

  // Stays 0 if adoptEvtHappen ran before the view loaded, so the pager then fills everything below
  // the title bar.
  CGFloat bottomBar = 0;
  if (!isHadAdopted_) {
    bottomBar = kBottomBarHeight;
    buttomView_ = UIView::create(CGRectMake(0, b.size.height - kBottomBarHeight, b.size.width, kBottomBarHeight));
    buttomView_->setBackgroundColor(UIColor::whiteColor());
    buttomView_->addSubview(
        KXHairlineView::create(CGRectMake(0, 0, b.size.width, 1), UIColor::colorWithWhite(219 / 255.0, 1)));
    // Two 143-point buttons centred with a 16-point gap: on a 320-wide screen, adopt spans 9 to
    // 152 and ask spans 168 to 311.
    auto adopt = makeOCRSubButton(CGRectMake(b.size.width / 2 - 151, 10, 143, 43), kAdoptTitle);
    adopt->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
    addScreenAction(*adopt, self, &OCRDetailFullScreenShowController::onClickAdopt, UIControlEventTouchUpInside);
    buttomView_->addSubview(adopt);
    auto ask = makeOCRSubButton(CGRectMake(b.size.width / 2 + 8, 10, 143, 43), kAskTitle);
    ask->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
    addScreenAction(*ask, self, &OCRDetailFullScreenShowController::onClickAsk, UIControlEventTouchUpInside);
    buttomView_->addSubview(ask);
    root->addSubview(buttomView_);
  }

  // With no contents set, the pager gets an empty list and so has no pages.
  std::vector<std::string> contents = contents_ ? *contents_ : std::vector<std::string>();
  const CGFloat top = titleView_->frame().origin.y + titleView_->frame().size.height;
  // On a 568-tall screen with the bottom bar, top = 64 and height = 568 − 64 − 60 = 444.
  // originalFrame_ then starts at y = 568, just off the bottom, and contentFrame_ starts at y =
  // 64.
  const CGFloat height = b.size.height - top - bottomBar;
  originalFrame_ = CGRectMake(0, b.size.height, b.size.width, height);
  contentFrame_ = CGRectMake(0, top, b.size.width, height);
  std::weak_ptr<OCRDetailFullScreenShowController> weak = self;
  // The pager's own pages of the list's answers, made as it moves.
  auto makePage = [weak](const std::string& content) {
    auto page = OCRAnswerDetailContentView::create();
    // A page made after the controller is gone gets no delegate.
    if (auto s = weak.lock()) page->setDelegate(s);
    page->setContent(content);
    return page;
  };
  // The pager is made at originalFrame_ but not added to the root here; showDetailViewWithPage
  // adds it each time the pager opens. The page callback tells the delegate first, then refreshes
  // the collect button for the entry on the new page.
  contentView_ = OCRDetailFullScreenContentView::initWithFrame(
      originalFrame_, std::move(contents), std::move(makePage), [weak](std::int64_t page) {
        auto s = weak.lock();
        if (!s) return;
        if (auto d = s->delegate()) {
          d->OCRDetailFullScreenShowControllerChangePage(*s, page);
        }
        s->updateCollectButton();
      });
}

// Draws the given view straight into an image at kBackgroundScale pixels per point.
std::shared_ptr<UIImage> OCRDetailFullScreenShowController::backgroundSnapshot(const std::shared_ptr<UIView>& screen) {
  return KXImageCompressor::imageFromViewAtScale(screen, kBackgroundScale);
}

// Blurs with a clear tint, saturation 1.8 and no mask image.
std::shared_ptr<UIImage> OCRDetailFullScreenShowController::blurredBackground(const UIImage& snapshot) {
  // The radius is in points: the effect spreads it over the image's pixels.
  return snapshot.applyBlurWithRadius(kBlurRadius, UIColor::clearColor(), kBlurSaturation, nullptr);
}

// Keeps the unblurred snapshot. Only the image view gets the blurred copy, and only once the view
// has loaded; a null image clears it.
void OCRDetailFullScreenShowController::setBackgroundImage(std::shared_ptr<UIImage> image) {
  backgroundImage_ = std::move(image);
  if (!backgroundView_) return;
  backgroundView_->setImage(backgroundImage_ ? blurredBackground(*backgroundImage_) : nullptr);
}

// Needs viewDidLoad to have run and the root to sit in the result screen, because it snapshots the
// root's superview and uses the built views.
void OCRDetailFullScreenShowController::showDetailViewWithPage(std::int64_t page) {
  auto root = view();
  // The result screen as it was: the pager's own bars stay out of it.
  root->setHidden(true);
  auto screen = backgroundSnapshot(root->superview());
  root->setHidden(false);
  // Everything is reset to the closed state before animating, so a second opening starts from the
  // same place. The page is set before updateCollectButton so the button matches the page opened.
  setBackgroundImage(std::move(screen));
  backgroundView_->setAlpha(0);
  titleView_->setAlpha(0);
  contentView_->setFrame(originalFrame_);
  root->addSubview(contentView_);
  contentView_->setCurrentPage(page);
  updateCollectButton();
  std::weak_ptr<OCRDetailFullScreenShowController> weak = selfShared();
  UIView::animateWithDuration(kAnimationSeconds, [weak] {
    auto s = weak.lock();
    if (!s) return;
    s->backgroundView_->setAlpha(1);
    s->titleView_->setAlpha(1);
    s->contentView_->setFrame(s->contentFrame_);
  });
}

// Does nothing if the view never loaded. The delegate hears the current page before the animation
// starts. The completion drops the snapshot and takes the root off the screen; the controller
// keeps the root, so it must be put back before the next showDetailViewWithPage.
void OCRDetailFullScreenShowController::dismiss() {
  if (!contentView_) return;
  if (auto d = delegate(); d && d->respondsToDidDismissWithCurrentPage()) {
    d->OCRDetailFullScreenShowControllerDidDismissWithCurrentPage(*this, contentView_->currentPage());
  }
  std::weak_ptr<OCRDetailFullScreenShowController> weak = selfShared();
  UIView::animateWithDuration(
      kAnimationSeconds,
      [weak] {
        auto s = weak.lock();
        if (!s) return;
        s->backgroundView_->setAlpha(0);
        s->titleView_->setAlpha(0);
        s->contentView_->setFrame(s->originalFrame_);
      },
      [weak](bool) {
        auto s = weak.lock();
        if (!s) return;
        s->contentView_->removeFromSuperview();
        s->setBackgroundImage(nullptr);
        s->view()->removeFromSuperview();
      });
}

// The flag is set first so that a view loaded later builds no bottom bar. If the bar exists, it is
// hidden and both frames grow by its 60 points: on a 568 screen, 444 becomes 504.
void OCRDetailFullScreenShowController::adoptEvtHappen() {
  isHadAdopted_ = true;
  if (!buttomView_) return;
  buttomView_->setHidden(true);
  const CGFloat height =
      view()->bounds().size.height - (titleView_->frame().origin.y + titleView_->frame().size.height);
  contentFrame_.size.height = height;
  originalFrame_.size.height = height;
  // Shown or not, the paging view takes its new height now: growing it
  // later, when it is shown again, would stretch the pager a second time.
  CGRect r = contentView_->frame();
  r.size.height = height;
  contentView_->setFrame(r);
  // The pager's inner content view gets the same new height at its own origin.
  contentView_->setContentViewFrame(CGRectMake(0, 0, contentFrame_.size.width, height));
}

// Maps the pager's current page to an index into results_, which must line up with the contents
// list. A negative or too-large page gives null, so the getters below report not collected, no id
// and type 0.
std::shared_ptr<KVCObject> OCRDetailFullScreenShowController::currentQuestion() const {
  if (!contentView_) return nullptr;
  const auto page = contentView_->currentPage();
  if (page < 0 || static_cast<std::size_t>(page) >= results_.size()) return nullptr;
  return results_[static_cast<std::size_t>(page)];
}

bool OCRDetailFullScreenShowController::currentQuestionIscollected() const {
  const auto question = currentQuestion();
  // Only SystemQuestion and UserQuestion carry a collected state; any other model reads as not
  // collected and is left unchanged by the setter.
  if (auto system = std::dynamic_pointer_cast<SystemQuestion>(question)) return system->collected;
  if (auto user = std::dynamic_pointer_cast<UserQuestion>(question)) return user->isCollected;
  return false;
}

void OCRDetailFullScreenShowController::setCurrentQuestionIscollected(bool collected) {
  const auto question = currentQuestion();
  if (auto system = std::dynamic_pointer_cast<SystemQuestion>(question)) system->collected = collected;
  if (auto user = std::dynamic_pointer_cast<UserQuestion>(question)) user->isCollected = collected;
}

std::optional<std::string> OCRDetailFullScreenShowController::currentQuestionId() const {
  const auto question = currentQuestion();
  if (auto system = std::dynamic_pointer_cast<SystemQuestion>(question)) return system->questionId;
  if (auto user = std::dynamic_pointer_cast<UserQuestion>(question)) return user->questionId;
  return std::nullopt;
}

std::int64_t OCRDetailFullScreenShowController::currentQuestionType() const {
  const auto question = currentQuestion();
  if (auto system = std::dynamic_pointer_cast<SystemQuestion>(question)) return system->type;
  if (auto user = std::dynamic_pointer_cast<UserQuestion>(question)) return user->type;
  return 0;
}

// Does nothing before the view loads. It removes every touch-up-inside action aimed at this
// controller before adding one; otherwise both collect and uncollect would fire on a single tap.
void OCRDetailFullScreenShowController::updateCollectButton() {
  if (!rightButton_) return;
  rightButton_->removeTarget(this, UIControlEventTouchUpInside);
  const bool collected = currentQuestionIscollected();
  rightButton_->setTitle(collected ? kUncollectTitle : kCollectTitle, UIControlStateNormal);
  addScreenAction(*rightButton_, selfShared(),
                  collected ? &OCRDetailFullScreenShowController::onClickUncollect
                            : &OCRDetailFullScreenShowController::onClickCollect,
                  UIControlEventTouchUpInside);
}

void OCRDetailFullScreenShowController::onClickCollect(UIControl&) { changeCollection(true); }

void OCRDetailFullScreenShowController::onClickUncollect(UIControl&) { changeCollection(false); }

// The checks run in this order: an empty or missing id only shows an alert, then a logged-out user
// gets the login screen, and only then does the loading view appear and a request start. System
// questions are sent by id; user questions are sent as the model itself.
void OCRDetailFullScreenShowController::changeCollection(bool collect) {
  const auto id = currentQuestionId();
  if (!id || id->empty()) {
    KXAlertView::initWithTitle(kMissingIdTitle, "", kMissingIdButton)->show();
    return;
  }
  if (!UserCenter::myUserCenter()->isLoggedIn()) {
    presentLogin();
    return;
  }
  loadingView_ = KXLoadingView::initWithTitle(KXLoadingView::kDefaultTitle);
  loadingView_->show();
  auto self = selfShared();
  std::weak_ptr<OCRDetailFullScreenShowController> weak = self;
  // The reply is dropped if the controller has gone.
  auto done = [weak, collect](const std::shared_ptr<ServiceResultObject>& result) {
    if (auto s = weak.lock()) s->collectionReplied(collect, result);
  };
  auto service = CollectQuestionService::getInstance();
  const auto question = currentQuestion();
  if (std::dynamic_pointer_cast<SystemQuestion>(question)) {
    if (collect) {
      service->startCollectSystemQuestion(*id, self, done);
    } else {
      service->startDisCollectSystemQuestion(*id, self, done);
    }
  } else if (auto user = std::dynamic_pointer_cast<UserQuestion>(question)) {
    if (collect) {
      service->startCollectQuestion(user, self, done);
    } else {
      service->startDisCollectQuestion(user, self, done);
    }
  }
}

// std::exchange clears loadingView_ before dismissing it, so the loading view is dismissed only
// once. A null result shows an alert with an empty title; a failure shows its detail text. On
// success, the flag is written into the shared question model and the button is flipped.
void OCRDetailFullScreenShowController::collectionReplied(bool collect,
                                                          const std::shared_ptr<ServiceResultObject>& result) {
  if (auto loading = std::exchange(loadingView_, nullptr)) loading->dismiss();
  if (!result || !result->success()) {
    KXAlertView::initWithTitle(result ? result->detail.value_or("") : "", "", kFailureButton)->show();
    return;
  }
  KXToast::makeToast(collect ? kCollectedText : kUncollectedText, 0);
  setCurrentQuestionIscollected(collect);
  updateCollectButton();
}

// Presents the login from the parent's navigation controller, falling back to the parent itself;
// with no parent, nothing is presented. This controller is the login's delegate, so
// loginNavigationControllerWillDismiss runs when the login closes.
void OCRDetailFullScreenShowController::presentLogin() {
  KXToast::makeToast(kLoginFirstText, 0);
  auto login = LoginNavigationController::initAccordingToLoginRecord();
  login->setLoginNavigationDelegate(selfShared());
  auto parent = parentViewController();
  std::shared_ptr<UIViewController> presenter = parent ? parent->navigationController() : nullptr;
  if (!presenter) presenter = parent;
  if (presenter) presenter->presentViewController(login, true);
}

void OCRDetailFullScreenShowController::loginNavigationControllerWillDismiss(LoginNavigationController&) {
  // The collect or uncollect the user asked for goes ahead after the login.
  if (UserCenter::myUserCenter()->isLoggedIn() && rightButton_) {
    // The button's action at this moment reflects the current entry's state, so the tap repeats
    // the collect or uncollect that asked for login.
    rightButton_->sendActionsForControlEvents(UIControlEventTouchUpInside);
  }
}

// Only posts the notification; the pager stays open, and the result screen decides whether to call
// adoptEvtHappen.
void OCRDetailFullScreenShowController::onClickAdopt(UIControl&) {
  NotificationCenter::defaultCenter()->post(kOCRAdoptAnswersNotification);
}

// Closes the pager first, then posts, so the result screen handles asking with the pager already
// closing.
void OCRDetailFullScreenShowController::onClickAsk(UIControl&) {
  dismiss();
  NotificationCenter::defaultCenter()->post(kOCRAskOthersNotification);
}

// The link is the site URL plus the question's id and type, then the share object's own id and
// key. For id "123" and type 2 it is siteURL + "/jst/sysQa?qId=123&type=2&s=" + shareId + "&k=" +
// shareKey. Only share type 1 puts the link in the text; type 4 uses the sentence as its title.
// The icon goes in as JPEG at quality 0.7.
UserShareObject OCRDetailFullScreenShowController::sharePayload(std::int32_t shareType) const {
  const std::string id = currentQuestionId().value_or("");
  UserShareObject share(kShareSource, kShareCategory, shareType, id);
  const std::string page =
      ServerConfig::shared()->siteURL() + "/jst/sysQa?qId=" + id + "&type=" + std::to_string(currentQuestionType());
  share.shareUrl = page + "&s=" + share.shareId + "&k=" + share.shareKey;
  if (shareType == 4) {
    share.shareTitle = kShareSentence;
    share.shareText = kShareSentence;
  } else if (shareType == 1) {
    share.shareTitle = kShareTitleText;
    share.shareText = std::string(kShareSentence) + " " + share.shareUrl;
  } else {
    share.shareTitle = kShareTitleText;
    share.shareText = kShareSentence;
  }
  share.imageData = UIImageJPEGRepresentation(UIImage::imageNamed(kShareImageName), 0.7);
  return share;
}

// The share panel is created by screen name and given a block that builds a payload for each share
// type it asks for. The block returns null once the controller is gone. The panel is presented
// without animation on the shell's main navigation, and not at all if either is missing.
void OCRDetailFullScreenShowController::onClickShare(UIControl&) {
  std::weak_ptr<OCRDetailFullScreenShowController> weak = selfShared();
  SoftwareShareDataBlock block = [weak](std::int32_t shareType) -> std::shared_ptr<UserShareObject> {
    auto s = weak.lock();
    return s ? std::make_shared<UserShareObject>(s->sharePayload(shareType)) : nullptr;
  };
  auto panel = ScreenTable::create(kSharePanelScreen, "initWithDefaultNibName",
                                   {std::any(std::make_shared<SoftwareShareDataBlock>(std::move(block)))});
  const auto& shell = KXHybridViewController::shellNavigation();
  auto navigation = shell.mainNavigationController ? shell.mainNavigationController() : nullptr;
  if (navigation && panel) navigation->presentViewController(panel, false);
}

bool OCRDetailFullScreenShowController::webView(UIWebView& webView, const NSURLRequest& request,
                                                UIWebViewNavigationType) {
  // The decision on which links load is left to the answer page's own rule.
  return OCRAnswerDetailContentView::shouldLoadAnswerRequest(request, webView);
}

void OCRDetailFullScreenShowController::webViewDidFinishLoad(UIWebView& webView) {
  // Runs the preview list's lazy-load script on every page that finishes loading.
  webView.evaluateWithoutResult(OCRResultPreviewListView::kLazyLoadScript);
}

}  // namespace kelvo
