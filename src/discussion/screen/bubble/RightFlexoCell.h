// The table cell of the logged-in user's row: a right content view and a
// right voice view, stacked, each only when the row has what it shows; it
// is the row's delegate while it shows it and passes send-state changes
// to its views. Its height comes from the row alone (getCellHeight). Made
// from its interface file "RightFlexoCell" and reused by the discussion's
// table; main thread.
#pragma once

#include <memory>

#include "discussion/screen/ViewingInquiry.h"
#include "discussion/screen/bubble/RightAudioView.h"
#include "discussion/screen/bubble/RightContentView.h"
#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class InquiryPlayerManager;
class KXImageView;
class RightFlexoCell;

// Held weakly.
class RightFlexoCellDelegate {
 public:
  virtual ~RightFlexoCellDelegate() = default;
  virtual void rightFlexoCellTouchImage(RightFlexoCell& cell, const std::shared_ptr<KXImageView>& image) = 0;
};

class RightFlexoCell : public UITableViewCell, public ViewIngInquiryDelegate, public RightContentViewDelegate {
 public:
  static constexpr const char* kNibName = "RightFlexoCell";
  static constexpr const char* kReuseIdentifier = "RightFlexoCellID";
  static void registerNib();

  explicit RightFlexoCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                          std::string reuseIdentifier = kReuseIdentifier);
  ~RightFlexoCell() override;

  void setCellData(const std::shared_ptr<ViewingInquiry>& row);
  static CGFloat getCellHeight(const ViewingInquiry& row);
  // Becomes the row's delegate, after leaving the row it showed before.
  void setViewingInquiry(const std::shared_ptr<ViewingInquiry>& row);

  void viewingInquiryStateDidChange(ViewingInquiry& row) override;
  void rightContentViewTouchImageView(RightContentView& view, const std::shared_ptr<KXImageView>& image) override;

  int cellType() const { return cellType_; }
  const std::shared_ptr<ViewingInquiry>& viewingInquiry() const { return viewingInquiry_; }
  const std::shared_ptr<RightContentView>& rightContentView() const { return rightContentView_; }
  const std::shared_ptr<RightAudioView>& rightAudioView() const { return rightAudioView_; }
  std::shared_ptr<RightFlexoCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<RightFlexoCellDelegate>& delegate) { delegate_ = delegate; }
  void setManager(const std::shared_ptr<InquiryPlayerManager>& manager) { manager_ = manager; }

 private:
  int cellType_ = 0;
  std::shared_ptr<ViewingInquiry> viewingInquiry_;
  std::shared_ptr<RightContentView> rightContentView_;
  std::shared_ptr<RightAudioView> rightAudioView_;
  std::weak_ptr<RightFlexoCellDelegate> delegate_;
  std::weak_ptr<InquiryPlayerManager> manager_;
};

}  // namespace kelvo
