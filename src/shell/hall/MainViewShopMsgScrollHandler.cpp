/*
 * Runs the store ticker's cycle. tryShowMsgView reads the server settings and the day's count,
 * makes sure a pool of lines is loaded from the Documents file or the store service, and arms a
 * timer. startShowMsgView then draws lines out of the pool into the scroll view and slides it in.
 * The scroll view's finish callback slides it out after a pause. The pool, the settings and the
 * timer are shared by these steps, and every delayed block holds the handler only weakly.
 */
#include "shell/hall/MainViewShopMsgScrollHandler.h"

#include <utility>

#include "account/config/ShopScrollMsgConfig.h"
#include "account/config/UnifyConfigManager.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"
#include "shell/hall/ShopMsgScrollView.h"
#include "shell/hall/ShopMsgSingleView.h"
#include "shell/hall/ShopScrollMsgShowTimeRegister.h"
#include "user/model/ShopScrollMsg.h"
#include "user/service/ShopScrollMsgService.h"

namespace kelvo {

std::shared_ptr<MainViewShopMsgScrollHandler> MainViewShopMsgScrollHandler::initWithController(
    const std::shared_ptr<UIViewController>& controller, const std::shared_ptr<NSLayoutConstraint>& constraint,
    const std::shared_ptr<ShopMsgScrollView>& msgScrollView) {
  // Uses new because the constructor is private, which rules out make_shared. Every instance still
  // ends up in a shared_ptr, as the later shared_from_this calls require.
  std::shared_ptr<MainViewShopMsgScrollHandler> handler(new MainViewShopMsgScrollHandler());
  handler->viewController_ = controller;
  handler->scrollViewYconstraint_ = constraint;
  handler->msgView_ = msgScrollView;
  handler->shopMsgRegister_ = std::make_shared<ShopScrollMsgShowTimeRegister>();
  // The observer holds the handler only weakly, so the notification center never keeps it alive.
  // The destructor removes the observer by its token.
  std::weak_ptr<MainViewShopMsgScrollHandler> weak = handler;
  handler->backgroundToken_ = NotificationCenter::defaultCenter()->addObserver(
      UIApplicationDidEnterBackgroundNotification, nullptr, [weak](const Notification&) {
        if (auto h = weak.lock()) h->savePool();
      });
  return handler;
}

MainViewShopMsgScrollHandler::~MainViewShopMsgScrollHandler() {
  NotificationCenter::defaultCenter()->removeObserver(backgroundToken_);
  ShopScrollMsgService::getInstance()->stopGetShopMsgs(this);
  if (timer_) timer_->invalidate();
}

std::string MainViewShopMsgScrollHandler::poolPath() { return Sandbox::documentsPath() + "/" + kPoolFileName; }

std::optional<MainViewShopMsgScrollHandler::Pool> MainViewShopMsgScrollHandler::readPool() {
  // Called before decoding, so ShopScrollMsg is registered when the unarchiver meets its objects.
  ShopScrollMsg::registerClass();
  auto unarchiver = NSKeyedUnarchiver::unarchiverWithFile(poolPath());
  if (!unarchiver.ok()) return std::nullopt;
  auto objects = unarchiver->decodeObjects(kPoolKey);
  if (!objects) return std::nullopt;
  Pool pool;
  for (const auto& object : *objects) {
    auto msg = std::dynamic_pointer_cast<ShopScrollMsg>(object);
    // A file holding anything else is not our pool.
    if (!msg) return std::nullopt;
    pool.push_back(std::move(msg));
  }
  return pool;
}

void MainViewShopMsgScrollHandler::savePool() const {
  if (!allMsgArray_) return;
  // The archiver takes NSCoding objects, so the lines are copied into a vector of that base type.
  std::vector<std::shared_ptr<NSCoding>> objects(allMsgArray_->begin(), allMsgArray_->end());
  if (auto written = NSKeyedArchiver::archiveRootObjects(objects, kPoolKey, poolPath()); !written.ok()) {
    KXLog("MainViewShopMsgScrollHandler: %s", written.error().description.c_str());
  }
}

void MainViewShopMsgScrollHandler::tryShowMsgView() {
  shopScrollMsgConfig_ = UnifyConfigManager::sharedManager()->getConfigWithName<ShopScrollMsgConfig>("shopScrollMsgConfig");
  // Brings the day's show count up to date before it is compared with timesPerDay.
  shopMsgRegister_->updateRegisterWhenUse();
  // Without settings, or once the day's quota is reached, the pool is dropped and no timer is
  // armed. Example: timesPerDay 3 with alreadyShowTimes 3 stops here.
  if (!shopScrollMsgConfig_ || shopMsgRegister_->alreadyShowTimes >= shopScrollMsgConfig_->timesPerDay) {
    allMsgArray_.reset();
    return;
  }
  initMsgsData();
  // Cancels a timer still pending, so repeated calls leave only one showing scheduled.
  if (timer_) timer_->invalidate();
  std::weak_ptr<MainViewShopMsgScrollHandler> weak = weak_from_this();
  timer_ = Timer::scheduledTimer(static_cast<double>(shopScrollMsgConfig_->delayTime), false, [weak](Timer&) {
    if (auto h = weak.lock()) h->startShowMsgView();
  });
}

void MainViewShopMsgScrollHandler::initMsgsData() {
  // After the day's first showing, the pool is taken from the file if none is in memory.
  if (shopMsgRegister_->alreadyShowTimes > 0 && !allMsgArray_) allMsgArray_ = readPool();
  // Fetches only for the day's first showing or when no pool could be had. Example:
  // alreadyShowTimes 2 with a pool read from the file returns here.
  if (shopMsgRegister_->alreadyShowTimes != 0 && allMsgArray_) return;
  std::weak_ptr<MainViewShopMsgScrollHandler> weak = weak_from_this();
  // Asks for up to kPoolLimit lines from offset 0. The reply replaces the pool only on success,
  // and gives an empty pool when it carries no list.
  ShopScrollMsgService::getInstance()->startGetShopMsgs(
      shared_from_this(), 0, kPoolLimit,
      [weak](const std::shared_ptr<ServiceResultObject>& result, const ShopScrollMsgService::Msgs& msgs) {
        auto h = weak.lock();
        if (!h || !result->success()) return;
        h->allMsgArray_ = msgs.value_or(Pool{});
      });
}

void MainViewShopMsgScrollHandler::startShowMsgView() {
  // The timer has fired; dropping it means releaseResource finds no pending showing.
  timer_.reset();
  if (!shopScrollMsgConfig_) return;
  auto drawn = std::make_shared<Pool>();
  // Draws without repeats: each picked line is erased from the pool, and the loop stops early when
  // the pool runs out.
  for (std::int64_t i = 0; i < shopScrollMsgConfig_->numsPerTime; ++i) {
    if (!allMsgArray_ || allMsgArray_->empty()) break;
    const std::size_t index = arc4random() % allMsgArray_->size();
    drawn->push_back((*allMsgArray_)[index]);
    allMsgArray_->erase(allMsgArray_->begin() + static_cast<std::ptrdiff_t>(index));
  }
  // Nothing drawn means nothing counted and nothing shown.
  if (drawn->empty()) return;
  shopMsgRegister_->alreadyShowTimes += 1;
  msgView_->setMsgScrollViewWithOnePageDuration(
      shopScrollMsgConfig_->durationPerMsg, shared_from_this(), [drawn](std::int64_t i) -> std::shared_ptr<UIView> {
        if (i < 0 || static_cast<std::size_t>(i) >= drawn->size()) return nullptr;
        auto line = ShopMsgSingleView::viewInstance();
        if (line) line->setShopMsg((*drawn)[static_cast<std::size_t>(i)]);
        return line;
      });
  slide(0, nullptr);
}

void MainViewShopMsgScrollHandler::slide(double constant, std::function<void()> completion) {
  // The constraint changes at once; laying out the controller's view inside the animation block
  // animates the move over kSlideDuration.
  scrollViewYconstraint_->setConstant(constant);
  auto controller = viewController_.lock();
  std::weak_ptr<UIViewController> weakController = controller;
  UIView::animateWithDuration(
      kSlideDuration,
      [weakController] {
        // Lays out only while the controller exists and its view is loaded.
        if (auto c = weakController.lock(); c && c->isViewLoaded()) c->view()->layoutIfNeeded();
      },
      [completion = std::move(completion)](bool) {
        if (completion) completion();
      });
}

void MainViewShopMsgScrollHandler::shopMsgScrollViewDidFinishScroll(ShopMsgScrollView& view) {
  (void)view;
  std::weak_ptr<MainViewShopMsgScrollHandler> weak = weak_from_this();
  // Waits kLastLineSeconds after the last line, then slides to kHiddenConstant. The scroll view is
  // released only once that slide completes.
  dispatchMainAfter(kLastLineSeconds, [weak] {
    auto h = weak.lock();
    if (!h) return;
    h->slide(kHiddenConstant, [weak] {
      if (auto again = weak.lock()) again->msgView_->releaseResource();
    });
  });
}

void MainViewShopMsgScrollHandler::releaseResource() {
  // Cancels a showing not yet started, then releases the scroll view's resources as well.
  if (timer_ && timer_->isValid()) timer_->invalidate();
  timer_.reset();
  msgView_->releaseResource();
}

}  // namespace kelvo
