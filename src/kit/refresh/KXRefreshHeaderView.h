// The pull-down header of a list: fills the area above the content, shows a
// random background picture and a random tip from the bundle list
// "RefreshKelvitoTipsTexts" as the list is pulled, holds the list open 40
// points while the refresh runs and closes it on endRefresh. Owned like its
// base; main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/refresh/KXRefreshBaseView.h"

namespace kelvo {

class UIImageView;

class KXRefreshHeaderView : public KXRefreshBaseView {
 public:
  static constexpr const char* kTipsListName = "RefreshKelvitoTipsTexts";

  ~KXRefreshHeaderView() override;

  void setState(std::int32_t state) override;
  void setScrollView(const std::shared_ptr<UIScrollView>& scrollView) override;
  void beginRefresh() override;
  void endRefresh() override;
  CGFloat validY() const override { return scrollViewInitInset_.top; }
  CGRect refreshLabelRect() const override;
  std::shared_ptr<UIImage> arrowImage() const override;
  CGRect arrowRect() const override;
  int viewType() const override { return -1; }
  void setFrame(CGRect frame) override;

  const std::shared_ptr<UIImageView>& imageViewBackground() const { return imageViewBackground_; }
  const std::shared_ptr<UILabel>& labelTips() const { return labelTips_; }
  // Empty when the bundle list is missing, empty or no list of texts: then
  // no tip is shown.
  const std::vector<std::string>& tipsArray() const { return tipsArray_; }

 protected:
  void initSubviews() override;

 private:
  void showRandomBackgroundAndTip();

  std::shared_ptr<UIImageView> imageViewBackground_;
  std::shared_ptr<UILabel> labelTips_;
  std::vector<std::string> tipsArray_;
};

}  // namespace kelvo
