// The content part of a left chat bubble (another user's row): the
// writer's head and name beside a bubble holding the addressee line, the
// text, a picture and the date. Loaded from its interface file
// "LeftContentView" by a left cell, which it tells of taps; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class KXImageView;
class KXRemixView;
class LeftContentView;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
class ViewingInquiry;

// Held weakly; called only while it exists.
class LeftContentViewDelegate {
 public:
  virtual ~LeftContentViewDelegate() = default;
  virtual void leftContentViewTouchUser(LeftContentView& view) = 0;
  virtual void leftContentViewTouchImageView(LeftContentView& view, const std::shared_ptr<KXImageView>& image) = 0;
  virtual void leftContentViewDidLongPress(LeftContentView& view) = 0;
};

class LeftContentView : public UIView {
 public:
  static constexpr const char* kNibName = "LeftContentView";
  static void registerNib();

  LeftContentView();
  ~LeftContentView() override;

  // Lays the view out for the row; its height follows.
  virtual void setViewContent(const std::shared_ptr<ViewingInquiry>& row);
  // The height setViewContent gives the row.
  static CGFloat getViewContent(const ViewingInquiry& row);
  void disableCopyIfNeed(const ViewingInquiry& row);

  void handleTap(UIGestureRecognizer& recognizer);
  void handleLongPress(UIGestureRecognizer& recognizer);

  std::shared_ptr<LeftContentViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<LeftContentViewDelegate>& delegate) { delegate_ = delegate; }

  // Outlets.
  std::shared_ptr<KXImageView> imageViewUserHead;
  std::shared_ptr<UILabel> labelUserName;
  std::shared_ptr<UIView> viewBubble;
  std::shared_ptr<UIImageView> imageViewBubble;
  std::shared_ptr<UILabel> labelToUserName;
  std::shared_ptr<KXRemixView> discussContent;
  std::shared_ptr<UIView> viewImage;
  std::shared_ptr<KXImageView> imageViewContent;
  std::shared_ptr<UILabel> labelDate;

  // Builds the parts of a left view (the interface file's work); for
  // variants with files of their own.
  static void buildParts(const std::shared_ptr<LeftContentView>& view);
  virtual void awakeFromNib();

 private:
  std::weak_ptr<LeftContentViewDelegate> delegate_;
};

}  // namespace kelvo
