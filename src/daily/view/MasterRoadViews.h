// The pieces of one stage page of the expert road: the requirement bar with
// its "%d/%d" text (ExpProgressView), a named bar row (MasterExpView), the
// card of rows or its "已完成" badge (MasterCardView), and the thin progress
// line interface files may use (MasterProgressView). Made in code
// (create); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class Master;
class MasterConfig;
class UILabel;

class ExpProgressView : public UIView {
 public:
  static std::shared_ptr<ExpProgressView> create(CGRect frame) { return make<ExpProgressView>(frame); }

  // The fill covers min(w, w * current / maximum) of the bar; a maximum of
  // 0 or less counts as reached (the bar full). The text reads "%d/%d"
  // until the current reaches the maximum, then "已完成".
  void resetProgress(std::int64_t current, std::int64_t maximum);
  void updateProgress(std::int64_t current);
  std::int64_t curNum() const { return curNum_; }
  std::int64_t maxNum() const { return maxNum_; }

  std::shared_ptr<UIView> viewBackground;
  std::shared_ptr<UIView> viewLighted;
  std::shared_ptr<UILabel> label;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::int64_t curNum_ = 0;
  std::int64_t maxNum_ = 0;
};

class MasterExpView : public UIView {
 public:
  static std::shared_ptr<MasterExpView> create(CGRect frame) { return make<MasterExpView>(frame); }
  void resetProgress(std::int64_t current, std::int64_t maximum) { expView->resetProgress(current, maximum); }
  void updateProgress(std::int64_t current) { expView->updateProgress(current); }

  std::shared_ptr<UILabel> labelName;
  std::shared_ptr<ExpProgressView> expView;

 protected:
  void initWithFrame(CGRect frame) override;
};

class MasterCardView : public UIView {
 public:
  static constexpr CGFloat kRowHeight = 26;
  static constexpr std::int64_t kCompletedIndex = 100;
  static std::shared_ptr<MasterCardView> create(CGRect frame) { return make<MasterCardView>(frame); }

  // One row per requirement of `config`, 26 points apart; the card becomes
  // 26 high per row. The achieved values count for an expert or on the
  // entry stage, else 0.
  void resetState(std::int64_t type, const std::shared_ptr<Master>& info, const std::shared_ptr<MasterConfig>& config);
  void showCompleted();

  std::int64_t cardType = 0;
  std::vector<std::shared_ptr<MasterExpView>> expViews;
  std::shared_ptr<UIView> completedView;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  void removeRows();
};

class MasterProgressView : public UIView {
 public:
  static constexpr CGFloat kHeight = 5;
  static std::shared_ptr<MasterProgressView> create(CGRect frame) { return make<MasterProgressView>(frame); }

  // Values outside 0 to 1 are ignored.
  void setProgress(double progress);
  double progress() const { return progress_; }

  std::shared_ptr<UIView> viewBackgroud;
  std::shared_ptr<UIView> viewForceground;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  double progress_ = 1;
};

}  // namespace kelvo
