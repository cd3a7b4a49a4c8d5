// The native screen of one daily article (initWithDailyId:; jump-back: a tap
// on the category link goes back instead of opening the list). For now its
// interface file shows the title; the article comes with the daily
// screens' own work. Made from its interface file
// "DailyDetailViewController" and pushed. Main thread.
#pragma once

#include <cstdint>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class DailyDetailViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "每日精选";

  DailyDetailViewController();
  // Registers the screen and its interface file.
  static void registerClass();

  // initWithDailyId:; jump-back off.
  explicit DailyDetailViewController(std::int64_t dailyID);
  std::int64_t dailyID() const { return dailyID_; }
  bool jumpBack() const { return jumpBack_; }
  void setJumpBack(bool jumpBack) { jumpBack_ = jumpBack; }

 private:
  std::int64_t dailyID_ = 0;
  bool jumpBack_ = false;
};

}  // namespace kelvo
