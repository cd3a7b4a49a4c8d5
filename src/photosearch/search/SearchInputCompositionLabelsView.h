// The strip of hot composition topics on the search input screen: a fixed
// set of buttons, each titled by its delegate and tapped through to it.
// Loaded from its interface file "SearchInputCompositionLabelsView" with
// the input screen as owner; held by its container view. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class SearchInputCompositionLabelsView;
class UIButton;
class UIControl;

class SearchInputCompositionLabelsViewDelegate {
 public:
  virtual ~SearchInputCompositionLabelsViewDelegate() = default;
  // The title of the button of `index`; nothing hides it.
  virtual std::optional<std::string> labelsView(SearchInputCompositionLabelsView& view, std::int64_t index) = 0;
  virtual void labelsViewDidClickAtIndex(SearchInputCompositionLabelsView& view, std::int64_t index) = 0;
};

class SearchInputCompositionLabelsView : public UIView {
 public:
  static constexpr const char* kNibName = "SearchInputCompositionLabelsView";
  static constexpr int kButtonCount = 6;

  static void registerNib();
  // The view of the interface file (not yet in any superview).
  static std::shared_ptr<SearchInputCompositionLabelsView> loadFromNib(const std::shared_ptr<KVCObject>& owner);

  void setDelegate(std::weak_ptr<SearchInputCompositionLabelsViewDelegate> d) { delegate_ = std::move(d); }
  // Asks the delegate for every button's title by the button's tag; a
  // button left without one is hidden (and stays hidden).
  void reloadData();
  // Each button's tag is its label index.
  const std::vector<std::shared_ptr<UIButton>>& labelButtons() const { return labelButtons_; }
  // A label button's action: tells the delegate the button's tag.
  void clickedLabel(UIControl& sender);

 private:
  std::weak_ptr<SearchInputCompositionLabelsViewDelegate> delegate_;
  std::vector<std::shared_ptr<UIButton>> labelButtons_;
};

}  // namespace kelvo
