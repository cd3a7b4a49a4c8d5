// Small conversions of the share flows: the share id recorded with a share
// and the share type of a one-bit share target; and the analytics record of
// a share. Class operations only; the conversions on any thread, the record
// on the main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

class ShareHelper {
 public:
  ShareHelper() = delete;

  // "source_type_category"; "undefined" when any of the three is negative.
  static std::string generateShareIdWithSource(std::int32_t source, std::int32_t type, std::int32_t category);
  // The share type of a one-bit target: 1 -> 0 (WeChat chat), 2 -> 1 (Sina
  // Weibo), 4 -> 2 (Tencent Weibo), 8 -> 3 (QQ friend), 16 -> 4 (WeChat
  // timeline), 32 -> 5 (SMS), 64 -> 6 (QZone); anything else -> -1.
  static std::int32_t generateShareTypeWithParam(std::int32_t param);
  // The share id of a one-bit target: its share type, then as above (a
  // target that is not one bit gives "undefined").
  static std::string generateShareIdWithSourceParam(std::int32_t source, std::int32_t param, std::int32_t category);
  // Records the share with the analytics agent when both are given.
  static void logShareId(const std::optional<std::string>& shareId, const std::optional<std::string>& shareKey);
};

}  // namespace kelvo
