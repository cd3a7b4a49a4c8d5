// Decides when the question hall shows its store ticker and with which
// lines: a few times per server day (per the "shopScrollMsgConfig" server
// settings), delayTime seconds after the list comes into view, drawing up to
// numsPerTime lines at random from a pool fetched from the store and kept
// in Documents/"com.morrant.shopScrollMsgs" (written when the app enters
// the background). Each drawn line leaves the pool. Owned by the list
// screen, which is not retained. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "shell/hall/ShopMsgScrollViewDelegate.h"

namespace kelvo {

class NSLayoutConstraint;
class ShopMsgScrollView;
class ShopScrollMsg;
class ShopScrollMsgConfig;
class ShopScrollMsgShowTimeRegister;
class Timer;
class UIViewController;

class MainViewShopMsgScrollHandler : public ShopMsgScrollViewDelegate,
                                     public std::enable_shared_from_this<MainViewShopMsgScrollHandler> {
 public:
  static constexpr const char* kPoolFileName = "com.morrant.shopScrollMsgs";
  static constexpr const char* kPoolKey = "keyShopMsgArray";
  static constexpr double kHiddenConstant = -24;
  static constexpr double kSlideDuration = 0.5;
  static constexpr double kLastLineSeconds = 3;
  static constexpr std::int64_t kPoolLimit = 100;

  using Pool = std::vector<std::shared_ptr<ShopScrollMsg>>;

  static std::shared_ptr<MainViewShopMsgScrollHandler> initWithController(
      const std::shared_ptr<UIViewController>& controller, const std::shared_ptr<NSLayoutConstraint>& constraint,
      const std::shared_ptr<ShopMsgScrollView>& msgScrollView);
  ~MainViewShopMsgScrollHandler() override;

  // Every time the list comes into view.
  void tryShowMsgView();
  // When the list goes out of view: a showing not yet started never starts.
  void releaseResource();
  void shopMsgScrollViewDidFinishScroll(ShopMsgScrollView& view) override;

  // Writes the pool atomically; nothing is written without a pool.
  void savePool() const;
  static std::string poolPath();
  // The pool in the file; none for a missing or damaged file or one that
  // holds anything but ticker lines.
  static std::optional<Pool> readPool();

  const std::optional<Pool>& allMsgArray() const { return allMsgArray_; }
  const std::shared_ptr<ShopScrollMsgShowTimeRegister>& shopMsgRegister() const { return shopMsgRegister_; }

 private:
  MainViewShopMsgScrollHandler() = default;
  void initMsgsData();
  void startShowMsgView();
  void slide(double constant, std::function<void()> completion);

  std::weak_ptr<UIViewController> viewController_;
  std::shared_ptr<NSLayoutConstraint> scrollViewYconstraint_;
  std::shared_ptr<ShopMsgScrollView> msgView_;
  std::shared_ptr<ShopScrollMsgConfig> shopScrollMsgConfig_;
  std::shared_ptr<ShopScrollMsgShowTimeRegister> shopMsgRegister_;
  std::optional<Pool> allMsgArray_;
  std::shared_ptr<Timer> timer_;
  ObserverToken backgroundToken_ = 0;
};

}  // namespace kelvo
