// The image view for pictures from the server: shows a placeholder, fetches
// the picture through the photo download service, decodes it on a global
// queue, drops results that arrive after the view moved on to another
// picture, and tells its delegate. Also knows the app's head-picture sizes
// and item icons (bundle, then Documents, then the site). Held by its
// superview; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/uikit/UIImageView.h"

namespace kelvo {

class KXImageViewDelegate;
class PhotoSource;
class UIActivityIndicatorView;

class KXImageView : public UIImageView {
 public:
  static std::shared_ptr<KXImageView> create(CGRect frame = CGRectZero) { return make<KXImageView>(frame); }
  ~KXImageView() override;

  // The network address of the picture shown or loading; nullopt for a
  // picture that came without one.
  const std::optional<std::string>& imageURL() const { return imageURL_; }
  // Records the address without loading it (a placeholder that stands for a
  // picture the user may open). A pending item icon is then dropped.
  void setImageURL(std::optional<std::string> url) {
    ++loadGeneration_;
    imageURL_ = std::move(url);
  }
  // A picture given by the caller; a pending item icon is then dropped.
  void setImage(std::shared_ptr<UIImage> image) override;
  void setDelegate(const std::shared_ptr<KXImageViewDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<UIActivityIndicatorView>& assView() const { return assView_; }
  void setAssView(std::shared_ptr<UIActivityIndicatorView> view) { assView_ = std::move(view); }

  void loadImageFromURL(const std::string& url, bool schedule = false);
  void loadImageFromURL(const std::string& url, const std::shared_ptr<UIImage>& placeholder, bool schedule);
  // Shows the source's picture: its image at once; its data (or its local
  // file's bytes) decoded without delegate messages; else downloads its
  // netURL, with progress reports when `schedule`. A source with none of
  // these shows the placeholder.
  void loadImageWithPhotoSource(const std::shared_ptr<PhotoSource>& source,
                                const std::shared_ptr<UIImage>& placeholder, bool schedule);

  // Head pictures: size type -1 loads the "_3" variant, another non-zero
  // type that variant, 0 the URL unchanged; the default picture is the
  // bundle's "image_user_default" unless named.
  void setUserHeadWithUrl(const std::string& url);
  void setUserHeadWithUrl(const std::string& url, int sizeType, const std::string& defaultImage = kDefaultHead);
  void setUserHeadWithUrl(const std::string& url, const std::string& defaultImage);
  void setUserHeadWithPhotoSource(const std::shared_ptr<PhotoSource>& source, const std::string& defaultImage);

  // Item icons: the bundle's picture of that name, else "<name>.png" in
  // Documents/<relativePath>, else downloaded once from the site into that
  // file. Names that are empty or hold "/", "\" or ".." are refused (the
  // placeholder stays; nothing is read, written or requested). A result that
  // comes after the view was given another picture is dropped.
  void setItemImageWithImageName(const std::string& name, const std::shared_ptr<UIImage>& placeholder = nullptr,
                                 const std::string& relativePath = kItemIconFolder);

  // Cell layout: this view 64 × 64 at its origin, aspect fill; the container
  // 64 × 64 at its x, 10 points below the text view (5 for a supplement,
  // which also clips), or at its top when the text view has no height.
  void setQuestionImage(const std::shared_ptr<UIView>& container, const std::shared_ptr<UIView>& textView);
  void setAnswerImage(const std::shared_ptr<UIView>& container, const std::shared_ptr<UIView>& textView);
  void setSupplyImage(const std::shared_ptr<UIView>& container, const std::shared_ptr<UIView>& textView);
  void setUserImage();
  // This view moved so its right edge is 5 points left of `view`.
  void setUserIconWithRightView(const std::shared_ptr<UIView>& view, int tag);

  static constexpr const char* kDefaultHead = "image_user_default";
  static constexpr const char* kItemIconFolder = "item/icon";

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  void onDownload(const std::shared_ptr<PhotoSource>& source, double progress);
  void placeBelow(const std::shared_ptr<UIView>& container, const std::shared_ptr<UIView>& textView, double gap,
                  bool alwaysBelow);

  std::optional<std::string> imageURL_;
  std::weak_ptr<KXImageViewDelegate> delegate_;
  std::shared_ptr<UIActivityIndicatorView> assView_;
  // What the view's own loads show (a placeholder, a result): unlike
  // setImage, it keeps a pending item icon.
  void show(std::shared_ptr<UIImage> image) { UIImageView::setImage(std::move(image)); }

  // Bumped by every load and every picture or address given, so that a late
  // item icon is dropped.
  unsigned loadGeneration_ = 0;
};

}  // namespace kelvo
