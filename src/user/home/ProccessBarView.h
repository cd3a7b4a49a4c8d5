// The experience bar of the user home header and the level page: a track,
// a fill and a centred "value/limit" label. Held by the view that shows it;
// main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIImageView;
class UILabel;

class ProccessBarView : public UIView {
 public:
  static constexpr const char* kTrackImage = "image_user_progress_total";
  static constexpr const char* kFillImage = "image_user_progress_part";
  // Both numbers are shown and measured at most this large.
  static constexpr std::int64_t kMaxShown = 300000;
  // The smallest fill drawn, so that a little experience still shows.
  static constexpr CGFloat kMinFill = 0.05;

  // initWithFrame: the track, the fill and the label.
  static std::shared_ptr<ProccessBarView> create(CGRect frame) { return make<ProccessBarView>(frame); }
  // initWithFrame:andExpLimit: as create, the label reading "0/<limit>" in
  // black at alpha 0.45.
  static std::shared_ptr<ProccessBarView> initWithFrame(CGRect frame, std::int64_t limit);

  // Caps value and limit at kMaxShown; the fill is value / limit, kept
  // within kMinFill..1 (a limit of 0 fills kMinFill), over the width less 4;
  // the label reads "value/limit" of the capped numbers.
  void setProccessValue(std::int64_t value, std::int64_t limit);

  const std::shared_ptr<UIImageView>& backgroundView() const { return background_; }
  const std::shared_ptr<UIImageView>& barView() const { return bar_; }
  const std::shared_ptr<UILabel>& label() const { return label_; }

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<UIImageView> background_;
  std::shared_ptr<UIImageView> bar_;
  std::shared_ptr<UILabel> label_;
};

}  // namespace kelvo
