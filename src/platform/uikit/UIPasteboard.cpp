#include "platform/uikit/UIPasteboard.h"

namespace kelvo {

std::shared_ptr<UIPasteboard> UIPasteboard::generalPasteboard() {
  static const std::shared_ptr<UIPasteboard> board = std::make_shared<UIPasteboard>();
  return board;
}

std::optional<std::string> UIPasteboard::string() const {
  if (strings_.empty()) return std::nullopt;
  return strings_.front();
}

void UIPasteboard::setString(const std::string& text) { setStrings({text}); }

void UIPasteboard::setStrings(std::vector<std::string> strings) {
  strings_ = std::move(strings);
  image_.reset();
  ++changeCount_;
}

void UIPasteboard::setImage(std::shared_ptr<UIImage> image) {
  image_ = std::move(image);
  strings_.clear();
  ++changeCount_;
}

}  // namespace kelvo
