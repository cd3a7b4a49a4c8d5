// Told which banner page was tapped. Held weakly by the pager; main thread.
#pragma once

namespace kelvo {

class ImageViewPagerDelegate {
 public:
  virtual ~ImageViewPagerDelegate() = default;
  // `index`: the shown page, 0 for a single picture.
  virtual void imageViewPagerDidTap(int index) = 0;
};

}  // namespace kelvo
