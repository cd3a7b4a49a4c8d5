// The guide panel above a discussion's composer: a title and up to four
// ready-made follow-up texts from the bundle's "DiscussLeadTitle" list (the
// ordinary discussion's section or the teacher question's); tapping one
// hands its text to the screen. Made once per screen from its interface
// file "DiscussLeadView"; its content never changes. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class DiscussLeadView;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;

// Held weakly.
class DiscussLeadViewDelegate {
 public:
  virtual ~DiscussLeadViewDelegate() = default;
  virtual void discussLeadViewDidSelectedText(DiscussLeadView& view, const std::string& text, std::int64_t index) = 0;
};

class DiscussLeadView : public UIView {
 public:
  static constexpr const char* kNibName = "DiscussLeadView";
  static constexpr const char* kListName = "DiscussLeadTitle";
  static constexpr const char* kNormalSection = "NormalDiscuss";
  static constexpr const char* kVipSection = "VipDiscuss";
  static constexpr std::size_t kSlots = 4;
  static void registerNib();

  // The panel filled from the ordinary (YES) or the teacher section. A
  // missing list or section gives an empty panel; a section of fewer items
  // fills the slots it has and hides the others, extra items are left out.
  static std::shared_ptr<DiscussLeadView> discussLeadViewIsNormal(bool normal,
                                                                  const std::shared_ptr<DiscussLeadViewDelegate>& delegate);

  DiscussLeadView();
  ~DiscussLeadView() override;

  void onButtonLead(UIControl& sender);
  void setDelegate(const std::shared_ptr<DiscussLeadViewDelegate>& delegate) { delegate_ = delegate; }

  std::shared_ptr<UILabel> labelTitle;
  std::array<std::shared_ptr<UILabel>, kSlots> labelArrays;
  std::array<std::shared_ptr<UIButton>, kSlots> buttonArrays;
  std::shared_ptr<UIImageView> imageLeadBg;
  const std::string& viewTitleString() const { return viewTitleString_; }
  const std::vector<std::string>& itemTitles() const { return itemTitles_; }
  const std::vector<std::string>& itemTexts() const { return itemTexts_; }

  void awakeFromNib();

 private:
  void initData(bool normal, const std::shared_ptr<DiscussLeadViewDelegate>& delegate);

  std::weak_ptr<DiscussLeadViewDelegate> delegate_;
  std::string viewTitleString_;
  std::vector<std::string> itemTitles_;
  std::vector<std::string> itemTexts_;
};

}  // namespace kelvo
