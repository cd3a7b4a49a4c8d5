// The row of the answer screen's photo-search mode, from the interface file
// "OcrAnswerTableViewCell": its own bar of recommendation numbers, then the
// shown recommendation's question, answer and analysis (each section only
// when it has text), and the button that rejects the recommendations and
// hands the question to human answerers. Left and right swipes step
// through the recommendations. Made once per screen and filled again on
// every reload; the delegate and the owning screen are weak. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/control/KXCommonCell.h"
#include "kit/text/KXRemixViewDelegate.h"
#include "question/ocr/OcrAnswerTopView.h"

namespace kelvo {

class KXLoadingView;
class OcrAnswerTableViewCell;
class SystemQuestion;
class UIButton;
class UIGestureRecognizer;
class UISwipeGestureRecognizer;
class UIViewController;

class OcrAnswerCellDelegate {
 public:
  virtual ~OcrAnswerCellDelegate() = default;
  virtual void ocrAnswerTableViewCell(OcrAnswerTableViewCell& cell, std::int64_t index) = 0;
};

class OcrAnswerTableViewCell : public KXCommonCell, public OcrAnswerTopViewDelegate, public KXRemixViewDelegate {
 public:
  static constexpr const char* kNibName = "OcrAnswerTableViewCell";
  static constexpr const char* kReuseIdentifier = "OcrAnswerTableViewCell";
  static constexpr const char* kEmptyToast = "推荐问题为空，请重试";
  static constexpr const char* kWaitingTitle = "请稍候一下……";
  static constexpr const char* kRejectedToast = "Kelvito已经帮你向学霸求助了～";
  static constexpr const char* kDissatisfyTitle = "不满意，请学霸来解答";
  // The text views' frame and the measures of the row height.
  static constexpr CGFloat kTextX = 8;
  static constexpr CGFloat kTextWidth = 294;
  static constexpr CGFloat kHeadingHeight = 35;

  using KXCommonCell::KXCommonCell;
  static void registerNib();
  ~OcrAnswerTableViewCell() override;

  void setQuestionId(const std::string& questionId, const std::shared_ptr<SystemQuestion>& question,
                     std::int64_t index, std::int64_t count, const std::shared_ptr<UIViewController>& viewController,
                     const std::shared_ptr<OcrAnswerCellDelegate>& delegate);
  static CGFloat getHeightWithOcrQuestion(const std::shared_ptr<SystemQuestion>& question);
  void updateContent();
  void clickedButtonDissatisfy(UIControl& sender);
  void swipedContentView(UIGestureRecognizer& recognizer);
  void ocrAnswerTopView(OcrAnswerTopView& view, std::int64_t index) override;
  void remixViewDidTaped(KXRemixView& view, const std::shared_ptr<KXRemixImage>& image) override;
  void awakeFromNib() override;

  const std::shared_ptr<SystemQuestion>& ocrQuestion() const { return ocrQuestion_; }
  std::int64_t ocrQuestionIndex() const { return ocrQuestionIndex_; }
  std::int64_t ocrQuestionCount() const { return ocrQuestionCount_; }
  std::shared_ptr<KXLoadingView> loadingView() const { return loadingView_.lock(); }

  std::shared_ptr<OcrAnswerTopView> topView;
  std::shared_ptr<UIView> viewContent;
  std::shared_ptr<UIButton> buttonQuestion;
  std::shared_ptr<UIButton> buttonAnswer;
  std::shared_ptr<UIButton> buttonAnalysis;
  std::shared_ptr<UIButton> buttonDissatisfy;
  std::shared_ptr<UISwipeGestureRecognizer> swipeLeftGestureRecognizer;
  std::shared_ptr<UISwipeGestureRecognizer> swipeRightGestureRecognizer;
  std::shared_ptr<KXRemixView> remixViewQuestion;
  std::shared_ptr<KXRemixView> remixViewAnswer;
  std::shared_ptr<KXRemixView> remixViewAnalysis;

 private:
  void didEvaluate(bool success, const std::string& detail);

  std::weak_ptr<OcrAnswerCellDelegate> delegate_;
  std::shared_ptr<SystemQuestion> ocrQuestion_;
  std::int64_t ocrQuestionIndex_ = 0;
  std::int64_t ocrQuestionCount_ = 0;
  std::weak_ptr<UIViewController> viewController_;
  std::string questionId_;
  std::weak_ptr<KXLoadingView> loadingView_;
};

}  // namespace kelvo
