// The problem report about an exchanged physical good or top-up: a text of
// at most 1000 characters (UTF-16 units), sent through the general feedback
// service with the item's submission date in front ("[商品-yyyy-MM-dd]",
// device time zone); a success view then covers the screen until tapped.
// Links to the store's exchange notes. Made from the interface file
// "MyItemFeedBackViewController" and pushed by the my-items screen. Main
// thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/uikit/UITextView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class EntityItem;
class KXInputViewKeyboardAdapter;
class KXNaviView;
class PlaceholderTextView;
class ServiceResultObject;
class UIButton;
class UIControl;
class UITapGestureRecognizer;

class MyItemFeedBackViewController : public BaseViewController, public UITextViewDelegate {
 public:
  static constexpr const char* kName = "MyItemFeedBackViewController";
  static constexpr const char* kTitle = "问题反馈";
  static constexpr std::size_t kMaxLength = 1000;
  static constexpr const char* kNoticePath = "/jst/shopNoticeItems";
  static constexpr const char* kNoticeTitle = "商城兑换注意事项";

  static void registerClass();
  static std::shared_ptr<MyItemFeedBackViewController> initWithFeedBackItem(const std::shared_ptr<EntityItem>& item);
  MyItemFeedBackViewController();
  // Stops a report still being sent.
  ~MyItemFeedBackViewController() override;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  void onClickSubmit(UIControl& sender);
  void submitFeedBack();
  std::string feedBackHead() const;
  // Null for a missing text or one of nothing but spaces and line breaks.
  static std::optional<std::string> filterText(const std::optional<std::string>& text);
  void feedbackSuccess();
  void feedbackFail(const std::shared_ptr<ServiceResultObject>& result);
  void onTapFeedBackSuccessView(UITapGestureRecognizer& recognizer);
  void onClickBack(UIControl& sender);
  void onClickShowGetItemWaring(UIControl& sender);
  void close();

  // UITextViewDelegate: at most 1000 characters, else the "警告" alert.
  bool textView(UITextView& view, NSRange range, const std::string& text) override;

  // Outlets.
  std::shared_ptr<UIButton> buttonCommit;
  std::shared_ptr<UIView> viewFeedBackSuccess;
  std::shared_ptr<PlaceholderTextView> textViewFeedBack;
  std::shared_ptr<EntityItem> entityItem;
  // Folds the keyboard at a tap on the form's blank space.
  std::shared_ptr<KXInputViewKeyboardAdapter> inputViewKeyboardAdapter;

  const std::shared_ptr<KXNaviView>& navi() const { return navi_; }
  void setNavi(std::shared_ptr<KXNaviView> navi) { navi_ = std::move(navi); }

 private:
  std::shared_ptr<KXNaviView> navi_;
};

}  // namespace kelvo
