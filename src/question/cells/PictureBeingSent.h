// The thumbnail of a picture still being sent, as the rows of the answer
// screen show it: the picture re-encoded as JPEG at quality 0.3 on a global
// queue (what the upload will carry), put into the image view on the main
// queue with an empty image address, so that nothing is downloaded for it.
// Free function; main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace kelvo {

class KXImageView;
class UIImage;

namespace PictureBeingSent {

// `stillShown` is asked on the main queue when the encoded picture is
// ready: a row reused for another entity by then says no and keeps what it
// shows. The image view is held weakly.
void show(const std::shared_ptr<KXImageView>& imageView, const std::shared_ptr<UIImage>& picture,
          std::function<bool()> stillShown);

// How many encoded pictures have come back to the main queue so far, shown
// or dropped.
std::size_t handedBackCountForTesting();

}  // namespace PictureBeingSent
}  // namespace kelvo
