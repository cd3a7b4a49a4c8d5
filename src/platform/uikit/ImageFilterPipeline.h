// The image-filter chain: a source picture run through its stages in the
// order added, on the CPU. The stages work on floating-point channels and
// the result is clamped to 0...1 once, at the end, and rounded back to
// 8 bits. The source is read upright at its pixel size; the result has the
// pixel size of the source, scale 1 and the up orientation. Filters are
// shared: changing one changes the next processing. Held by its owner; any
// one thread at a time.
#pragma once

#include <memory>
#include <vector>

namespace kelvo {

class ImageFilter;
class UIImage;

class ImageFilterPipeline {
 public:
  explicit ImageFilterPipeline(std::shared_ptr<UIImage> source) : source_(std::move(source)) {}

  void addFilter(std::shared_ptr<ImageFilter> filter) { filters_.push_back(std::move(filter)); }
  const std::shared_ptr<UIImage>& source() const { return source_; }

  // The source through every stage; null when there is no source.
  std::shared_ptr<UIImage> process() const;

 private:
  std::shared_ptr<UIImage> source_;
  std::vector<std::shared_ptr<ImageFilter>> filters_;
};

}  // namespace kelvo
