// The bar of recommendation numbers over a photographed question's
// recommended answers, from the interface file "OcrAnswerTopView": up to
// three tabs ("推荐1" ...) with a green bar under the chosen one, which
// slides to a tapped tab before the delegate hears of it. Held by its cell
// or screen; the delegate is weak. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class OcrAnswerTopView;
class UIButton;
class UIControl;

class OcrAnswerTopViewDelegate {
 public:
  virtual ~OcrAnswerTopViewDelegate() = default;
  virtual void ocrAnswerTopView(OcrAnswerTopView& view, std::int64_t index) = 0;
};

class OcrAnswerTopView : public UIView {
 public:
  static constexpr const char* kNibName = "OcrAnswerTopView";
  static constexpr CGFloat kHeight = 40;
  static constexpr std::int64_t kMaxCount = 3;
  static constexpr double kSlideSeconds = 0.15;
  static constexpr std::uint32_t kNormalColor = 0x8C8C8C;
  static constexpr std::uint32_t kHighlightColor = 0x50CCB6;

  static void registerNib();
  // The interface file's view, initialised; null when the file holds none.
  static std::shared_ptr<OcrAnswerTopView> ocrAnswerTopView();
  static std::shared_ptr<OcrAnswerTopView> create(CGRect frame) { return make<OcrAnswerTopView>(frame); }
  ~OcrAnswerTopView() override;

  void initialize();
  // n when below 4, else 3; shows the first count tabs.
  void setQuestionCount(std::int64_t count);
  // An index out of range is ignored and the callback not called.
  void setHeightlightQuestionIndex(std::int64_t index, bool animated, std::function<void()> callback);
  void updateHeightlightButton();
  void clickedButtonQuestion(UIControl& sender);
  void clickedButtonIndex(std::int64_t index);

  std::int64_t questionCount() const { return questionCount_; }
  std::int64_t heightlightQuestionIndex() const { return heightlightQuestionIndex_; }
  void setDelegate(const std::shared_ptr<OcrAnswerTopViewDelegate>& delegate) { delegate_ = delegate; }

  std::shared_ptr<UIView> viewGreenBar;
  std::shared_ptr<UIButton> buttonQuestion0;
  std::shared_ptr<UIButton> buttonQuestion1;
  std::shared_ptr<UIButton> buttonQuestion2;
  std::vector<std::shared_ptr<UIButton>> buttonsQuestion;

 private:
  void slideBarTo(std::int64_t index, std::function<void()> then);

  std::int64_t questionCount_ = kMaxCount;
  std::int64_t heightlightQuestionIndex_ = 0;
  std::weak_ptr<OcrAnswerTopViewDelegate> delegate_;
};

}  // namespace kelvo
