// The general pasteboard: the text (and image) last copied in the process.
// Each change counts up changeCount. Singleton (generalPasteboard); main
// thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class UIImage;

class UIPasteboard {
 public:
  static std::shared_ptr<UIPasteboard> generalPasteboard();

  // The first string; null when none.
  std::optional<std::string> string() const;
  // Replaces the contents with one string.
  void setString(const std::string& text);
  const std::vector<std::string>& strings() const { return strings_; }
  void setStrings(std::vector<std::string> strings);
  const std::shared_ptr<UIImage>& image() const { return image_; }
  // Replaces the contents with one image.
  void setImage(std::shared_ptr<UIImage> image);
  long changeCount() const { return changeCount_; }

 private:
  std::vector<std::string> strings_;
  std::shared_ptr<UIImage> image_;
  long changeCount_ = 0;
};

}  // namespace kelvo
