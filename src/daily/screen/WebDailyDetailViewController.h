// The daily article as a page of the local web cache (page key "DAILY")
// (initWithDailyId:; jump-back as for the native screen). For now its
// interface file shows the title; the page comes with the daily screens'
// own work. Made from its interface file "WebDailyDetailViewController" and
// pushed. Main thread.
#pragma once

#include <cstdint>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class WebDailyDetailViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "每日精选";

  WebDailyDetailViewController();
  // Registers the screen and its interface file.
  static void registerClass();

  // initWithDailyId:; jump-back off.
  explicit WebDailyDetailViewController(std::int64_t dailyID);
  std::int64_t dailyID() const { return dailyID_; }
  bool jumpBack() const { return jumpBack_; }
  void setJumpBack(bool jumpBack) { jumpBack_ = jumpBack; }

 private:
  std::int64_t dailyID_ = 0;
  bool jumpBack_ = false;
};

}  // namespace kelvo
