// The format checks of the feedback form's contact fields: the account
// number first (5 to 11 digits when given), then the phone (11 digits when
// given). A failed check shows its own alert. Made by the feedback screen's
// interface file; main thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class UITextField;

class FeedbackVertify {
 public:
  static constexpr int kLegal = 0;
  static constexpr int kBadPhone = 1;
  static constexpr int kBadTallet = 5;
  static constexpr const char* kBadPhoneTitle = "请输入正确格式的手机号码哦~";
  static constexpr const char* kBadTalletTitle = "请输入正确格式的Tallet号码哦~";

  // YES when the form may be sent; otherwise shows the matching alert.
  bool vertifyAll() const;
  // kLegal, kBadPhone or kBadTallet, the account checked first.
  int isLegalInput() const;
  static int isLegalInput(const std::string& tallet, const std::string& phone);

  std::shared_ptr<UITextField> talletTextField;
  std::shared_ptr<UITextField> phoneTextField;

 private:
  static void showErrorAlertView(const std::string& title);
};

}  // namespace kelvo
