/*
 * Re-encodes the picture off the main queue, then hands it back on the main queue, counting every
 * hand-back before checking that the view and the row still want it.
 */
#include "question/cells/PictureBeingSent.h"

#include <utility>

#include "kit/image/KXImageView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIImage.h"

namespace kelvo::PictureBeingSent {
namespace {

// Main thread only.
std::size_t handedBack = 0;

}  // namespace

std::size_t handedBackCountForTesting() { return handedBack; }

void show(const std::shared_ptr<KXImageView>& imageView, const std::shared_ptr<UIImage>& picture,
          std::function<bool()> stillShown) {
  // The pending work does not keep the view alive; a view freed meanwhile is skipped.
  std::weak_ptr<KXImageView> weakView = imageView;
  dispatchGlobalAsync([weakView, picture, stillShown = std::move(stillShown)]() mutable {
    auto encoded = UIImage::imageWithData(UIImageJPEGRepresentation(picture, 0.3));
    dispatchMainAsync([weakView, encoded = std::move(encoded), stillShown = std::move(stillShown)] {
      // Counted before the checks, so a dropped picture counts too.
      ++handedBack;
      auto view = weakView.lock();
      if (!view || (stillShown && !stillShown())) return;
      view->setImage(encoded);
      view->setImageURL(std::string());
    });
  });
}

}  // namespace kelvo::PictureBeingSent
