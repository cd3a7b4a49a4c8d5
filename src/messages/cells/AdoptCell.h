// The row of an adoption (module 7: one of the user's answers was adopted,
// with its reward) and of a best answer (module 4: recommended, with the
// recommender's head): a header, up to three lines of the answer's text, a
// thumbnail that records the picture's address, a voice mark and the date.
// Made from the interface files "AdoptCell" (reuse "AdoptCellIdentifier")
// and "BestAnswerCell" (reuse "BestAnswerIdentifier"), held by its table;
// main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "messages/cells/BaseMessageCell.h"

namespace kelvo {

class AdoptCell;
class KXImageView;
class KXRemixView;
class ModuleMessage;
class UIGestureRecognizer;
class UIImage;
class UILabel;

// Each call only when the delegate answers it (default bodies do nothing).
class AdoptCellDelegate {
 public:
  virtual ~AdoptCellDelegate() = default;
  virtual void touchNormalCell(AdoptCell& cell, const std::shared_ptr<UIImage>& image) {}
  virtual void touchNormalCellUserHead(AdoptCell& cell) {}
};

class AdoptCell : public BaseMessageCell {
 public:
  static constexpr const char* kAdoptNibName = "AdoptCell";
  static constexpr const char* kAdoptReuseIdentifier = "AdoptCellIdentifier";
  static constexpr const char* kBestNibName = "BestAnswerCell";
  static constexpr const char* kBestReuseIdentifier = "BestAnswerIdentifier";

  explicit AdoptCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});
  ~AdoptCell() override;
  // Registers both interface files.
  static void registerNibs();

  void awakeFromNib() override;
  // Fills an adoption or best-answer message; any other message shows no
  // content. Sets the frame's height.
  void setCellContentWithMessage(const ModuleMessage& message);
  // The row's height: the measured content + 100.
  static CGFloat getCellHeightWithMessage(const ModuleMessage& message);
  // The content block's height, measured only.
  static CGFloat getContentViewHeight(const std::optional<std::string>& text, const std::optional<std::string>& imgUrl,
                                      const std::optional<std::string>& voiceUrl);
  // The content block's height, laying the text, thumbnail and voice out.
  CGFloat layoutContentView(const std::optional<std::string>& text, const std::optional<std::string>& imgUrl,
                            const std::optional<std::string>& voiceUrl);
  void setPibbetImageWithPibbetCount(std::int64_t total);
  void setPibbetLabelWithPibbetCount(std::int64_t total);
  void tapImage(UIGestureRecognizer& recognizer);
  void tapUserHead(UIGestureRecognizer& recognizer);

  void setDelegate(const std::shared_ptr<AdoptCellDelegate>& delegate) { delegate_ = delegate; }

  // Outlets.
  std::shared_ptr<UIView> viewContent;
  std::shared_ptr<KXRemixView> labelContent;
  std::shared_ptr<UIImageView> imageViewPibbet;
  std::shared_ptr<UILabel> labelAward;
  std::shared_ptr<UILabel> labelTime;
  std::shared_ptr<UILabel> labelAudio;
  std::shared_ptr<KXImageView> imageThumb;
  std::shared_ptr<UIView> viewHead;
  std::shared_ptr<KXImageView> imageHead;
  std::shared_ptr<UILabel> userName;
  std::shared_ptr<UIView> viewNotHead;

 private:
  std::weak_ptr<AdoptCellDelegate> delegate_;
};

}  // namespace kelvo
