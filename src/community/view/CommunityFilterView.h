// The study board's grade filter: a panel with one button per grade over a
// dim layer, opened by the community home. Touching a grade closes it at
// once, saves the grade's position as the community filter index and
// reports it; confirm reports the saved index; cancel reports the cancel.
// The first object of the interface file "CommunityFilterView"; main
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/uikit/UIView.h"
#include "shell/filter/FilterSubjectButtonDelegate.h"

namespace kelvo {

class CommunityFilterButton;
class CommunityFilterView;
class UIButton;
class UIControl;

// Both required; held weakly.
class CommunityFilterViewDelegate {
 public:
  virtual ~CommunityFilterViewDelegate() = default;
  virtual void communityFilterViewDidSelected(CommunityFilterView& view) = 0;
  virtual void communityFilterViewCancle(CommunityFilterView& view) = 0;
};

class CommunityFilterView : public UIView, public FilterSubjectButtonDelegate {
 public:
  static constexpr const char* kName = "CommunityFilterView";
  static constexpr double kAnimationSeconds = 0.2;
  static constexpr double kHiddenScale = 0.9;
  static constexpr double kDimAlpha = 0.7;

  // Registers the interface file.
  static void registerNib();
  // The grid frame of grade button `i`: two a row.
  static CGRect buttonFrame(std::size_t i);

  void awakeFromNib();
  void showInView(const std::shared_ptr<UIView>& view);
  void onButtonCancel(UIControl& sender);
  void onButtonEnsure(UIControl& sender);
  void filterSubjectButtonBeSelected(FilterSubjectButton& button) override;

  std::shared_ptr<CommunityFilterViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<CommunityFilterViewDelegate>& delegate) { delegate_ = delegate; }
  std::int64_t selectedIndex() const { return selectedIndex_; }
  const std::vector<std::shared_ptr<CommunityFilterButton>>& buttonArray() const { return buttonArray_; }

  // Outlets.
  std::shared_ptr<UIView> alphaView, contentView, subjectContentView;
  std::shared_ptr<UIButton> buttonCancel, buttonEnsure;

 private:
  std::shared_ptr<CommunityFilterView> selfFilter() { return sharedFromThisAs<CommunityFilterView>(); }
  void dismissFilterView(std::function<void()> finalAction);

  std::weak_ptr<CommunityFilterViewDelegate> delegate_;
  std::int64_t selectedIndex_ = 0;
  std::vector<std::shared_ptr<CommunityFilterButton>> buttonArray_;
};

}  // namespace kelvo
