// Told how a KXImageView's network picture loads. Held weakly by the view;
// every message comes on the main thread.
#pragma once

namespace kelvo {

class KXImageView;

class KXImageViewDelegate {
 public:
  virtual ~KXImageViewDelegate() = default;
  // The download ended and the picture was decoded (also when it did not
  // decode: the placeholder then stays).
  virtual void kxImageViewDidLoadImageFinished(KXImageView& view) = 0;
  // The download failed; the placeholder stays.
  virtual void kxImageViewDidLoadImageFailed(KXImageView& view) = 0;
  // Progress 0 to below 1, only for loads that asked for it.
  virtual void kxImageViewDidLoadImageScheduled(KXImageView& view, float schedule) {
    (void)view;
    (void)schedule;
  }
};

}  // namespace kelvo
