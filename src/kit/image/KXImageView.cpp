/*
 * Shows a picture in an image view from a given image, a photo source, a URL, a head-picture URL
 * or an item icon name, and lays the view out in cells. Every load bumps loadGeneration_, and
 * network loads also record imageURL_. Decoding runs on a global queue and the result comes back
 * on the main queue, where it is dropped if the view is gone or its address (for item icons, its
 * generation) has changed. Downloads go through DownloadPhotoService, whose reports arrive in
 * onDownload; that method sends the delegate its failure, progress and finish messages.
 */
#include "kit/image/KXImageView.h"

#include "capture/model/PhotoSource.h"
#include "capture/service/DownloadPhotoService.h"
#include "foundation/app/KXFileManager.h"
#include "foundation/util/StringStyle.h"
#include "kit/image/ImageDataDecoder.h"
#include "kit/image/KXImageViewDelegate.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Text.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {

namespace {

// Side in points of the square cell picture and of its container, used by placeBelow for both
// frames.
constexpr double kCellPictureSide = 64;

// A server-given icon name joined into a path and a URL must stay a single
// file name.
bool isSafeIconName(const std::string& name) {
  // "icon_1" passes; "", "a/b", "a\b" and "..x" all fail.
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

// nullopt when the source has no local URL or an empty one; otherwise whatever localFileAtPath
// returns is passed through.
std::optional<Bytes> localBytes(const PhotoSource& source) {
  if (!source.localURL() || source.localURL()->empty()) return std::nullopt;
  return KXFileManager::defaultManager()->localFileAtPath(*source.localURL());
}

}  // namespace

// A clear background lets the superview show wherever no picture is drawn.
void KXImageView::initWithFrame(CGRect frame) {
  UIImageView::initWithFrame(frame);
  setBackgroundColor(UIColor::clearColor());
}

KXImageView::~KXImageView() = default;

// The generation bump drops a pending item icon. Network results are matched on imageURL_ instead,
// which this leaves unchanged.
void KXImageView::setImage(std::shared_ptr<UIImage> image) {
  ++loadGeneration_;
  show(std::move(image));
}

// Same as the three-argument overload with a null placeholder.
void KXImageView::loadImageFromURL(const std::string& url, bool schedule) { loadImageFromURL(url, nullptr, schedule); }

// The URL is wrapped in a new PhotoSource that has only its netURL set, then goes through the same
// path as a caller's source.
void KXImageView::loadImageFromURL(const std::string& url, const std::shared_ptr<UIImage>& placeholder,
                                   bool schedule) {
  auto source = std::make_shared<PhotoSource>();
  source->setNetURL(url);
  loadImageWithPhotoSource(source, placeholder, schedule);
}

void KXImageView::loadImageWithPhotoSource(const std::shared_ptr<PhotoSource>& source,
                                           const std::shared_ptr<UIImage>& placeholder, bool schedule) {
  // Any item icon still loading is dropped from here on.
  ++loadGeneration_;
  std::optional<Bytes> data;
  if (source) data = source->data();
  // A photo still on this device shows from its file first.
  if (source && !source->image() && !data) data = localBytes(*source);
  // Empty when there is no source or no netURL. Below, an empty string counts as no address.
  const std::string url = source ? source->netURL().value_or("") : "";
  // Nothing to show or fetch: the placeholder goes up, and imageURL_ keeps its old value.
  if (!source || (!data && !source->image() && url.empty())) {
    show(placeholder);
    return;
  }
  auto service = DownloadPhotoService::getInstance();
  // If imageURL_ is "a" and url is "b", the placeholder is shown and the download of "a" for this
  // view is stopped. If imageURL_ is empty, only the placeholder is shown. If both are "a", the
  // current picture stays up while the new load runs.
  if (imageURL_ && !imageURL_->empty() && *imageURL_ != url) {
    show(placeholder);
    service->stopDownloadPhotoWithURL(*imageURL_, self().get());
  } else if (!imageURL_ || imageURL_->empty()) {
    show(placeholder);
  }
  // Set before any asynchronous step, so callbacks compare against it. A source without a netURL
  // sets nullopt, and the checks at the data and download steps then let any result through.
  imageURL_ = source->netURL();
  // A ready image is shown at once, with no delegate message.
  if (source->image()) {
    show(source->image());
    return;
  }
  std::weak_ptr<KXImageView> weak = std::static_pointer_cast<KXImageView>(self());
  if (data) {
    // Captured now because imageURL_ may change before decoding ends. A failed decode shows
    // nothing.
    const auto wanted = source->netURL();
    dispatchGlobalAsync([weak, wanted, data = std::move(*data)] {
      auto image = ImageDataDecoder::decode(data);
      dispatchMainAsync([weak, wanted, image] {
        auto view = weak.lock();
        if (!view || (view->imageURL_ && view->imageURL_ != wanted)) return;
        if (image) view->show(image);
      });
    });
    return;
  }
  // Progress and completion reports reach onDownload only while the view still exists.
  service->startDownloadPhoto(source, schedule, self(),
                              [weak](const std::shared_ptr<PhotoSource>& photo, double progress) {
                                if (auto view = weak.lock()) view->onDownload(photo, progress);
                              });
}

// The failure check runs before the address check, so a failed report for an earlier picture still
// reaches the delegate.
void KXImageView::onDownload(const std::shared_ptr<PhotoSource>& source, double progress) {
  if (!source || source->empty()) {
    if (auto d = delegate_.lock()) d->kxImageViewDidLoadImageFailed(*this);
    return;
  }
  // A report for the picture before the current one.
  if (imageURL_ && imageURL_ != source->netURL()) return;
  // For example, progress 0.5 sends the scheduled message with 0.5. The delegate's default
  // implementation ignores it.
  if (progress < 1) {
    if (auto d = delegate_.lock()) d->kxImageViewDidLoadImageScheduled(*this, static_cast<float>(progress));
    return;
  }
  // A download that completed without data decodes to nothing, and the
  // finished message still goes out.
  std::weak_ptr<KXImageView> weak = std::static_pointer_cast<KXImageView>(self());
  // Bytes{} stands in when the source has no data.
  dispatchGlobalAsync([weak, source, data = source->data().value_or(Bytes{})] {
    auto image = ImageDataDecoder::decode(data);
    dispatchMainAsync([weak, source, image] {
      auto view = weak.lock();
      if (!view) return;
      // The image is stored on the source even if the view has moved on, so a later load of the
      // same source takes the ready-image branch.
      if (image) source->setImage(image);
      // The picture is shown only if the address still matches. The finished message goes out
      // whether or not it matched or decoded.
      if (view->imageURL_ == source->netURL() && image) view->show(image);
      if (auto d = view->delegate_.lock()) d->kxImageViewDidLoadImageFinished(*view);
    });
  });
}

void KXImageView::setUserHeadWithUrl(const std::string& url) { setUserHeadWithUrl(url, std::string(kDefaultHead)); }

void KXImageView::setUserHeadWithUrl(const std::string& url, int sizeType, const std::string& defaultImage) {
  std::string chosen = url;
  if (!url.empty() && sizeType != 0) {
    // When the short-URL lookup gives nothing, the original url is loaded.
    chosen = StringStyle::getShortURLStringWithType(url, sizeType == -1 ? 3 : sizeType).value_or(url);
  }
  setUserHeadWithUrl(chosen, defaultImage);
}

void KXImageView::setUserHeadWithUrl(const std::string& url, const std::string& defaultImage) {
  // Head pictures never ask for progress reports.
  loadImageFromURL(url, UIImage::imageNamed(defaultImage), false);
}

void KXImageView::setUserHeadWithPhotoSource(const std::shared_ptr<PhotoSource>& source,
                                             const std::string& defaultImage) {
  loadImageWithPhotoSource(source, UIImage::imageNamed(defaultImage), false);
}

void KXImageView::setItemImageWithImageName(const std::string& name, const std::shared_ptr<UIImage>& placeholder,
                                            const std::string& relativePath) {
  // The result is checked against this value. Any later load, setImage or setImageURL raises it.
  // imageURL_ and any running download are left alone.
  const unsigned generation = ++loadGeneration_;
  show(placeholder);
  if (!isSafeIconName(name)) return;
  // Most item pictures come from the site, not the bundle: look the name up
  // only when the bundle has such a file, so that the expected absence is
  // not noted as a picture the bundle lacks.
  const auto bundle = Bundle::mainBundle();
  // The resource is found under either its @2x or its plain png name.
  const bool inBundle =
      !bundle->pathForResource(name + "@2x", "png").empty() || !bundle->pathForResource(name, "png").empty();
  if (auto bundled = inBundle ? UIImage::imageNamed(name) : nullptr) {
    show(bundled);
    return;
  }
  // For name "star" and the default folder, the file is Documents/item/icon/star.png and the URL
  // is <site>/mobile/i/item/icon/star.png. Only the URL gets the percent-encoded name.
  const std::string folder = KXFileManager::documentsDirectoryPath() + "/" + relativePath;
  const std::string file = folder + "/" + name + ".png";
  const std::string url = ServerConfig::shared()->siteURL() + "/mobile/i/" + relativePath + "/" +
                          Text::percentEncode(name) + ".png";
  std::weak_ptr<KXImageView> weak = std::static_pointer_cast<KXImageView>(self());
  dispatchGlobalAsync([weak, generation, folder, file, url] {
    auto files = KXFileManager::defaultManager();
    files->directoryExistsAtPath(folder, true);
    std::shared_ptr<UIImage> image;
    // A cached file that fails to decode is downloaded again over the same path. If both fail, the
    // placeholder stays.
    if (auto bytes = files->localFileAtPath(file)) image = UIImage::imageWithData(*bytes);
    if (!image) image = files->downloadImageFromUrl(url, file);
    if (!image) return;
    dispatchMainAsync([weak, generation, image] {
      auto view = weak.lock();
      // The view went on to another picture meanwhile.
      if (!view || view->loadGeneration_ != generation) return;
      view->show(image);
    });
  });
}

void KXImageView::placeBelow(const std::shared_ptr<UIView>& container, const std::shared_ptr<UIView>& textView,
                             double gap, bool alwaysBelow) {
  const CGRect own = frame();
  setFrame(CGRectMake(own.origin.x, own.origin.y, kCellPictureSide, kCellPictureSide));
  const CGRect text = textView->frame();
  // Text at y 20 with height 30 and gap 10 gives y 60. With height 0, y is 20, unless alwaysBelow
  // is set, which gives 20 + 0 + 5 = 25 for a supplement.
  const double y = (alwaysBelow || text.size.height > 0) ? CGRectGetMaxY(text) + gap : text.origin.y;
  container->setFrame(CGRectMake(container->frame().origin.x, y, kCellPictureSide, kCellPictureSide));
  setContentMode(UIViewContentMode::ScaleAspectFill);
}

void KXImageView::setQuestionImage(const std::shared_ptr<UIView>& container, const std::shared_ptr<UIView>& textView) {
  placeBelow(container, textView, 10, false);
}

void KXImageView::setAnswerImage(const std::shared_ptr<UIView>& container, const std::shared_ptr<UIView>& textView) {
  placeBelow(container, textView, 10, false);
}

void KXImageView::setSupplyImage(const std::shared_ptr<UIView>& container, const std::shared_ptr<UIView>& textView) {
  // A supplement sits 5 points down even under empty text, and its content is clipped.
  placeBelow(container, textView, 5, true);
  setClipsToBounds(true);
}

void KXImageView::setUserImage() { setContentMode(UIViewContentMode::ScaleAspectFit); }

void KXImageView::setUserIconWithRightView(const std::shared_ptr<UIView>& view, int tag) {
  (void)tag;
  const CGRect own = frame();
  // With view x 300 and own width 40, the new x is 255. The y and size are kept.
  setFrame(CGRectMake(view->frame().origin.x - 5 - own.size.width, own.origin.y, own.size.width, own.size.height));
  setUserImage();
}

}  // namespace kelvo
