// The table cell of another user's row (and of every row of a viewer who
// is neither asker nor answerer): a left content view and a left voice
// view, stacked, each only when the row has what it shows. Its height comes
// from the row alone (getCellHeight). Made from its interface file
// "LeftFlexoCell" and reused by the discussion's table; main thread.
#pragma once

#include <memory>

#include "discussion/screen/bubble/LeftAudioView.h"
#include "discussion/screen/bubble/LeftContentView.h"
#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class InquiryPlayerManager;
class KXImageView;
class LeftFlexoCell;
class ViewingInquiry;

// Held weakly.
class LeftFlexoCellDelegate {
 public:
  virtual ~LeftFlexoCellDelegate() = default;
  virtual void leftFlexoCellTouchUser(LeftFlexoCell& cell) = 0;
  virtual void leftFlexoCellTouchImageView(LeftFlexoCell& cell, const std::shared_ptr<KXImageView>& image) = 0;
  virtual void leftFlexoCellDidLongPress(LeftFlexoCell& cell) = 0;
};

class LeftFlexoCell : public UITableViewCell, public LeftContentViewDelegate, public LeftAudioViewDelegate {
 public:
  static constexpr const char* kNibName = "LeftFlexoCell";
  static constexpr const char* kReuseIdentifier = "LeftFlexoCellID";
  static void registerNib();

  explicit LeftFlexoCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                         std::string reuseIdentifier = kReuseIdentifier);
  ~LeftFlexoCell() override;

  // Rebuilds the views for the row; `isHideAudio` shows the placeholder in
  // place of the voice player.
  virtual void setCellData(const std::shared_ptr<ViewingInquiry>& row, bool isHideAudio);
  static CGFloat getCellHeight(const ViewingInquiry& row);

  int cellType() const { return cellType_; }
  const std::shared_ptr<ViewingInquiry>& viewingInquiry() const { return viewingInquiry_; }
  const std::shared_ptr<LeftContentView>& leftContentView() const { return leftContentView_; }
  const std::shared_ptr<LeftAudioView>& leftAudioView() const { return leftAudioView_; }
  std::shared_ptr<LeftFlexoCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<LeftFlexoCellDelegate>& delegate) { delegate_ = delegate; }
  // Not retained: the adapter's player manager.
  void setManager(const std::shared_ptr<InquiryPlayerManager>& manager) { manager_ = manager; }

  void leftContentViewTouchUser(LeftContentView& view) override;
  void leftContentViewTouchImageView(LeftContentView& view, const std::shared_ptr<KXImageView>& image) override;
  void leftContentViewDidLongPress(LeftContentView& view) override;
  void leftAudioViewTouchUser(LeftAudioView& view) override;
  void leftAudioViewDidLongPress(LeftAudioView& view) override;

 protected:
  // The assembly with the content view from `contentNib`; returns the
  // content view made (null when the row has neither text nor picture).
  std::shared_ptr<LeftContentView> assemble(const std::shared_ptr<ViewingInquiry>& row, bool isHideAudio,
                                            const char* contentNib);

 private:
  int cellType_ = 0;
  std::shared_ptr<ViewingInquiry> viewingInquiry_;
  std::shared_ptr<LeftContentView> leftContentView_;
  std::shared_ptr<LeftAudioView> leftAudioView_;
  std::weak_ptr<LeftFlexoCellDelegate> delegate_;
  std::weak_ptr<InquiryPlayerManager> manager_;
};

}  // namespace kelvo
