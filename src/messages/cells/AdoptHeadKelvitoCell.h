// The first row of the adoption list: the mascot comments on the user's
// currency balance at one of three levels (limits from the unified
// settings' "msgAdoptPibbetRangeConfig", chosen once when the cell loads),
// with a store button at the richest level and sparkles that twinkle while
// the list is on screen and the application in front. Made once per list
// from the interface file "AdoptHeadKelvitoCell"; main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/control/KXTableViewCell.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

class AdoptHeadKelvitoCell;
class AdoptViewControllerBlingMaker;
class MsgAdoptPibbetRangeConfig;
class NSLayoutConstraint;
class UIButton;
class UIControl;
class UILabel;

class AdoptHeadKelvitoCellDelegate {
 public:
  virtual ~AdoptHeadKelvitoCellDelegate() = default;
  virtual void didKelvitoCellClickGoStore(AdoptHeadKelvitoCell& cell) = 0;
};

class AdoptHeadKelvitoCell : public KXTableViewCell {
 public:
  static constexpr const char* kNibName = "AdoptHeadKelvitoCell";
  static constexpr CGFloat kHeight = 76;
  static constexpr const char* kLevel1Text = "好好答题，天天赚Pibbet!";
  static constexpr const char* kLevel2Text = "再答几道，就能去商城买买买啦!";
  static constexpr const char* kLevel3Text = "土豪~Kelvito带你去商城买买买吧~";
  static constexpr CGFloat kButtonHiddenCenterX = -134;
  static constexpr CGFloat kButtonShownCenterX = -96;

  explicit AdoptHeadKelvitoCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                std::string reuseIdentifier = {});
  ~AdoptHeadKelvitoCell() override;
  static void registerNib();

  void awakeFromNib() override;
  void updateViewByPibbet();
  void addBling();
  void clearBling();
  void enterBackground(const Notification& notification);
  void enterForeground(const Notification& notification);
  void onClickGoStore(UIControl& sender);

  void setDelegate(const std::shared_ptr<AdoptHeadKelvitoCellDelegate>& delegate) { delegate_ = delegate; }
  // 1, 2 or 3: the level shown.
  int level() const { return level_; }
  const std::shared_ptr<AdoptViewControllerBlingMaker>& blingMaker() const { return blingMaker_; }

  // Outlets.
  std::shared_ptr<UILabel> labelContent;
  std::shared_ptr<UIButton> buttonStore;
  std::shared_ptr<NSLayoutConstraint> constraintButtonCenterX;
  std::shared_ptr<NSLayoutConstraint> constraintButtonWidth;
  std::shared_ptr<UIView> viewRightPibbet;
  std::vector<std::shared_ptr<UIView>> viewsBling;

 private:
  void updateViewToLevel1();
  void updateViewToLevel2();
  void updateViewToLevel3();
  void showStoreButton();
  void hideStoreButton();

  std::weak_ptr<AdoptHeadKelvitoCellDelegate> delegate_;
  std::shared_ptr<MsgAdoptPibbetRangeConfig> adoptPibbetRangeConfig_;
  std::shared_ptr<AdoptViewControllerBlingMaker> blingMaker_;
  int level_ = 1;
  ObserverToken backgroundObserver_ = 0;
  ObserverToken foregroundObserver_ = 0;
};

}  // namespace kelvo
