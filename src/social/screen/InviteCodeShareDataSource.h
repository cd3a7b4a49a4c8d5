// Builds the invite code's share payload for each share target: the
// slogan, the code sentence with the user's account number, the landing
// and download links with the share's query, and the app's icon. Made by
// the invite code tab's interface file and owned by that screen. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "social/UserShareObject.h"

namespace kelvo {

class InviteCodeShareDataSource {
 public:
  static constexpr std::int32_t kSource = 5;
  static constexpr const char* kSlogan = "下载Kelvo，秒杀作业。新学习时代，不用Kelvo你就OUT啦！";
  static constexpr const char* kQZoneTitle = "下载Kelvo，秒杀作业。";

  // The payload of share type t (source 5, category 0, key "kelvo", so the
  // share id is 5_t_0) for the logged-in user's code; an empty code while
  // nobody is logged in.
  static std::shared_ptr<UserShareObject> payload(std::int32_t shareType);
  // The block the share handler asks for each target's payload.
  SoftwareShareDataBlock getShareBlock() const;
};

}  // namespace kelvo
