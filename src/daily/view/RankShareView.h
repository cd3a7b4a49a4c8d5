// The card photographed for a leaderboard share: the board's name, one's
// picture, name and place, with a crown for places 1 to 3; it also keeps
// the share text that goes with the picture. Made in code (create), kept
// hidden by the leaderboard screen except while it is photographed. Main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class KXImageView;
class UIImageView;
class UILabel;
class User;

class RankShareView : public UIView {
 public:
  static constexpr CGFloat kWidth = 300;
  static constexpr CGFloat kHeight = 240;
  static std::shared_ptr<RankShareView> create(CGRect frame = CGRectMake(0, 0, kWidth, kHeight)) {
    return make<RankShareView>(frame);
  }

  // The leaderboard names by rank type: 1 "优解达人", 2 "采纳之星",
  // 3 "Pibbet土豪", any other "排行榜".
  static std::string rankTypeName(std::int64_t rankType);
  // The site's download page that share texts end with.
  static std::string downloadPageAddress();

  // Nothing when the entry or its place is missing. `headImage` null: the
  // default picture.
  void setRankShareView(const std::shared_ptr<User>& entry, std::int64_t rankType, const Bytes* headImage);
  // The text of the last fill; the default text before any.
  std::string getRankShareText();
  std::string getRankShareDefaultText() const;

  std::shared_ptr<KXImageView> userAvatar;
  std::shared_ptr<UIImageView> rankingTopIcon;
  std::shared_ptr<UILabel> userName;
  std::shared_ptr<UILabel> rankingType;
  std::shared_ptr<UILabel> rankingPosition;
  std::string sharedText;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  // The last head picture's bytes and their decoded image: sharing again
  // with the same head does not decode it again.
  Bytes headBytes_;
  std::shared_ptr<UIImage> headImage_;
};

}  // namespace kelvo
