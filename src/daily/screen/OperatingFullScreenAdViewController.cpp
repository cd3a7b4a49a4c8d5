/*
 * Builds the full-screen advert's view in code, covers it with a single tap recognizer, and sends
 * each tap to a screen chosen by the integer destination key. viewDidLoad shows the image and
 * schedules a weakly held timed return to the root. actionTap asks tapLeaves whether to cancel
 * that return, then dismissAndRedirect pops the advert and pushes, presents or switches tab
 * according to the key. The timedReturnPending_ flag is the only state the tap and the delayed
 * block share: once it is false, the delayed block does nothing. registerClass must run before the
 * screen table can create the screen by name.
 */
#include "daily/screen/OperatingFullScreenAdViewController.h"

#include <any>

#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationController.h"
#include "social/UserShareObject.h"
#include "web/hybrid/KXHybridViewController.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

constexpr const char* kName = "OperatingFullScreenAdViewController";
constexpr const char* kEventTapped = "9701";
constexpr const char* kSharePanel = "SoftwareShareViewController";
constexpr std::int32_t kAdvertShareSource = 9;

// Read at each call rather than stored, so the sign-in state at the moment of the tap decides keys
// 13 to 15.
bool signedIn() { return UserCenter::myUserCenter()->isLoggedIn(); }

// Switches the shell's root to tab `page` without animation, and does nothing when the shell has
// no such handler; this helper pops nothing from the navigation stack.
void backToTab(std::int64_t page) {
  const auto& shell = KXHybridViewController::shellNavigation();
  if (shell.backRootViewWithPage) shell.backRootViewWithPage(page, false);
}

// A name the screen table cannot create is skipped, so the stack stays as the caller left it.
void pushByName(const std::shared_ptr<UINavigationController>& navigation, const char* name) {
  if (auto screen = ScreenTable::create(name, ScreenTable::kInitWithNibName)) navigation->pushViewController(screen, false);
}

// Used in place of an interface file: a screen-sized view with an aspect-filling image view that
// resizes with it. The outlets are set only when the owner is this screen type, and the view is
// returned either way.
NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner) {
  auto screen = std::dynamic_pointer_cast<OperatingFullScreenAdViewController>(owner);
  auto view = UIView::create(UIScreen::mainScreen()->bounds());
  auto imageView = UIImageView::create(view->bounds());
  imageView->setContentMode(UIViewContentMode::ScaleAspectFill);
  imageView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  view->addSubview(imageView);
  if (screen) {
    screen->setImageView(imageView);
    screen->setView(view);
  }
  return {view};
}

}  // namespace

OperatingFullScreenAdViewController::OperatingFullScreenAdViewController() : BaseViewController(kName) {}

void OperatingFullScreenAdViewController::registerClass() {
  UINib::registerBuilder(kName, buildInterface);
  ScreenTable::define<OperatingFullScreenAdViewController, BaseViewController>(kName)
      .initializer("initWithImage:destinationKey:duration:",
                   [](std::shared_ptr<UIImage> image, std::int64_t destinationKey, double duration) {
                     auto screen = std::make_shared<OperatingFullScreenAdViewController>();
                     screen->setImage(std::move(image));
                     screen->setDestinationKey(destinationKey);
                     screen->setDuration(duration);
                     return screen;
                   })
      .property("destinationKey", &OperatingFullScreenAdViewController::destinationKey,
                &OperatingFullScreenAdViewController::setDestinationKey)
      .property("duration", &OperatingFullScreenAdViewController::duration,
                &OperatingFullScreenAdViewController::setDuration);
  nameScreenActions(kName, screenAction("actionTap:", &OperatingFullScreenAdViewController::actionTap));
}

void OperatingFullScreenAdViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // imageView_ only exists once buildInterface has run during loading, so the image given at
  // creation is applied here rather than in setImage.
  if (imageView_) imageView_->setImage(image_);
  // Weak so that the delayed block does not keep a popped advert alive; once the screen is
  // released, the block returns early.
  std::weak_ptr<OperatingFullScreenAdViewController> weak = sharedFromThisAs<OperatingFullScreenAdViewController>();
  view()->setUserInteractionEnabled(true);
  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, sharedFromThisAs<OperatingFullScreenAdViewController>(),
                  &OperatingFullScreenAdViewController::actionTap);
  view()->addGestureRecognizer(tap);
  timedReturnPending_ = true;
  // Example: a duration of 0 or less waits kDefaultDuration, 3 seconds, and a duration of 5 waits
  // 5 seconds.
  dispatchMainAfter(duration_ > 0 ? duration_ : kDefaultDuration, [weak] {
    auto self = weak.lock();
    if (!self || !self->timedReturnPending_) return;
    self->timedReturnPending_ = false;
    self->dismissToHome();
  });
}

// Matches the cases of dismissAndRedirect that open nothing. Key 12 never leaves, keys 13 to 15
// leave only when signed in, and every other key leaves, including unknown keys, which only pop
// the advert.
bool OperatingFullScreenAdViewController::tapLeaves() const {
  switch (destinationKey_) {
    case 12:
      return false;
    case 13:
    case 14:
    case 15:
      return signedIn();
    default:
      return true;
  }
}

void OperatingFullScreenAdViewController::actionTap() {
  // A tap that opens nothing keeps the timed return: the advert must still
  // leave by itself.
  if (tapLeaves()) timedReturnPending_ = false;
  // Called even when the key opens nothing; dismissAndRedirect then leaves the stack untouched.
  dismissAndRedirect();
  KXUMSAgent::getInstance()->logEvent(kEventTapped, kEventTapped);
}

void OperatingFullScreenAdViewController::dismissAndRedirect() {
  // Held for the whole call: popping the advert releases this screen.
  auto navigation = myNavigationController();
  auto keep = sharedFromThisAs<OperatingFullScreenAdViewController>();
  if (!navigation) return;
  const bool user = signedIn();
  const std::int64_t key = destinationKey_;
  // Captures navigation by reference, so it is used only inside this call. Each branch pops first
  // and then pushes or presents, so the new screen lands right above whatever was under the
  // advert.
  const auto popAdvert = [&] { navigation->popViewControllerAnimated(false); };
  switch (key) {
    case 0:
    case 1:
      // Keys 0, 1 and 5 switch to tab 0 or 4 through the shell, without a pop here.
      backToTab(0);
      break;
    case 2:
      popAdvert();
      pushByName(navigation, "QuestionViewController");
      break;
    case 3:
      popAdvert();
      pushByName(navigation, "RankingViewController");
      break;
    case 4:
      popAdvert();
      MyWebCacheManager::shareManager()->gotoPracticeController(navigation, false);
      break;
    case 5:
      backToTab(4);
      break;
    case 7: {
      popAdvert();
      // The block holds no reference to this screen, so it still works after the advert is gone.
      // It builds the app-share payload for whatever share type the panel asks for.
      SoftwareShareDataBlock block = [](std::int32_t shareType) {
        return std::make_shared<UserShareObject>(UserShareObject::appSharePayload(kAdvertShareSource, shareType));
      };
      auto panel = ScreenTable::create(kSharePanel, "initWithDefaultNibName",
                                       {std::any(std::make_shared<SoftwareShareDataBlock>(std::move(block)))});
      // Presented, not pushed; if the panel cannot be created, nothing is shown after the pop.
      if (panel) navigation->presentViewController(panel, false);
      break;
    }
    // Key 12 opens nothing, and because tapLeaves is false for it, the timed return still fires.
    case 12:
      break;
    case 13:
    case 14:
      // Signed out: the advert stays and nothing opens, matching tapLeaves.
      if (!user) break;
      popAdvert();
      MyWebCacheManager::shareManager()->gotoShopController(navigation, false, 0);
      break;
    case 15:
      if (!user) break;
      popAdvert();
      pushByName(navigation, "MyItemsViewController");
      break;
    case -7:
      popAdvert();
      // Presents the login flow chosen from the login record on top of the navigation.
      navigation->presentViewController(LoginNavigationController::initAccordingToLoginRecord(), false);
      break;
    default:
      popAdvert();
      break;
  }
}

void OperatingFullScreenAdViewController::dismissToHome() {
  auto navigation = myNavigationController();
  // Only while the advert is still shown: a later screen stays.
  if (navigation && navigation->topViewController().get() == this) navigation->popToRootViewControllerAnimated(false);
}

}  // namespace kelvo
