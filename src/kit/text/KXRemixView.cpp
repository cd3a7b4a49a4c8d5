/*
 * Shows question markup as rich text with inline pictures. setText converts the table tags and
 * clears the old state. parseHTML then walks the markup with KXLinearHTMLParser and builds
 * content_ run by run, each picture placeholder carrying a run delegate and its KXRemixImage.
 * applyBaseAttributes lays font, colour and paragraph style over everything before the downloads
 * start. Drawing lays the content out with the framesetter and records each picture's frame;
 * drawImages then puts a layer over each picture that has arrived, and finished downloads call it
 * again on the main thread. Sizes are cached per width and cap, single taps on a picture are
 * reported to the delegate after a delay, and a long press offers to copy the markup as plain
 * text.
 */
#include "kit/text/KXRemixView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "capture/model/PhotoSource.h"
#include "capture/service/DownloadPhotoService.h"
#include "kit/image/ImageDataDecoder.h"
#include "kit/text/HTMLTableTag.h"
#include "kit/text/KXImageLayer.h"
#include "kit/text/KXLinearHTMLParser.h"
#include "kit/text/KXRemixImage.h"
#include "kit/text/KXRemixViewDelegate.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/CTFrame.h"
#include "platform/uikit/CTFramesetter.h"
#include "platform/uikit/CTLine.h"
#include "platform/uikit/CTRunDelegate.h"
#include "platform/uikit/ShownText.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UIMenuController.h"
#include "platform/uikit/UIPasteboard.h"
#include "platform/uikit/UITouch.h"

namespace kelvo {

namespace {

// Single precision, as the line spacing always was: 6.02 for 14 points.
constexpr float kLineSpaceFactor = 0.43f;
// Seconds a single tap on a picture waits before it is reported. A second tap within that time
// cancels the report through tapGeneration_.
constexpr double kTapDelay = 0.15;
// Points a touch may travel, summed over all its moves, and still count as a tap.
constexpr double kTapSlop = 5;
// Height for measuring layouts that must not be cut off.
constexpr CGFloat kUnlimited = std::numeric_limits<CGFloat>::max();
// The object replacement character, U+FFFC, in UTF-8.
constexpr const char* kObjectReplacement = "\xEF\xBF\xBC";

// Tag names are ASCII; `lower` is given in lower case.
bool equalsIgnoringCase(const std::string& name, std::string_view lower) {
  // Lengths are compared first, so std::equal never reads past `lower`.
  return name.size() == lower.size() && std::equal(name.begin(), name.end(), lower.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// Replaces every "<name" that is followed by no further word character, up
// to and with the next ">", by one space.
std::string replaceTag(const std::string& text, const std::string& name) {
  // replaceTag("a<img src=x>b", "img") gives "a b". "<imgx>" is left as it is, because the name
  // goes on.
  std::string out;
  std::size_t at = 0;
  const std::string open = "<" + name;
  for (std::size_t found; (found = text.find(open, at)) != std::string::npos;) {
    const std::size_t after = found + open.size();
    const bool wordGoesOn = after < text.size() && (std::isalnum(static_cast<unsigned char>(text[after])) ||
                                                    text[after] == '_');
    const std::size_t close = text.find('>', after);
    // A longer word such as "<imgs", or a tag with no ">", is copied up to the end of its name,
    // and the search resumes there.
    if (wordGoesOn || close == std::string::npos) {
      out.append(text, at, after - at);
      at = after;
      continue;
    }
    out.append(text, at, found - at);
    out += ' ';
    at = close + 1;
  }
  out.append(text, at);
  return out;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  std::string out;
  std::size_t at = 0;
  // replaceAll("a<br>b<br>", "<br>", "\n") gives "a\nb\n", because the search resumes after each
  // replacement.
  for (std::size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size()) {
    out.append(text, at, found - at);
    out += to;
  }
  out.append(text, at);
  return out;
}

}  // namespace

void KXRemixView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setBackgroundColor(UIColor::clearColor());
  setClipsToBounds(true);
  setUserInteractionEnabled(true);
  // The line spacing follows the font size. setFont recomputes it the same way.
  lineSpace_ = static_cast<CGFloat>(kLineSpaceFactor * static_cast<float>(font_.pointSize()));
  *maxWidth_ = frame.size.width;
  // The capture is weak because the closure lives in a recognizer that the view holds; a strong
  // capture would form a cycle.
  std::weak_ptr<KXRemixView> weak = std::static_pointer_cast<KXRemixView>(self());
  myCopyGestureRecognizer_ = UILongPressGestureRecognizer::create(this, [weak](UIGestureRecognizer& g) {
    auto view = weak.lock();
    // Only the start of a long press shows the menu. Later states of the same press are ignored.
    if (!view || g.state() != UIGestureRecognizerState::Began) return;
    view->becomeFirstResponder();
    auto menu = UIMenuController::sharedMenuController();
    const CGPoint at = g.locationInView(view);
    // No custom items are set. The copy action leads back to this view's copy().
    menu->setMenuItems({});
    menu->setCopyAction([weak] {
      if (auto v = weak.lock()) v->copy();
    });
    menu->setTargetRect(CGRectMake(at.x, at.y, 0, 0), view);
    menu->setMenuVisible(true, true);
  });
  addGestureRecognizer(myCopyGestureRecognizer_);
}

// Cancels the pending picture downloads, which are looked up through images_.
KXRemixView::~KXRemixView() { cancelAllImageDowload(); }

// Every frame change resets the picture cap to the new width before the base class applies the
// frame.
void KXRemixView::setFrame(CGRect frame) {
  *maxWidth_ = frame.size.width;
  UIView::setFrame(frame);
}

// Copying can be turned off by disabling the long-press recognizer, provided it exists.
void KXRemixView::setCopyEnabled(bool on) {
  copyEnabled_ = on;
  if (myCopyGestureRecognizer_) myCopyGestureRecognizer_->setEnabled(on);
}

NSParagraphStyle KXRemixView::paragraphStyle() const {
  NSParagraphStyle style;
  style.lineBreakMode = NSLineBreakMode::ByCharWrapping;
  style.lineSpacing = lineSpace_;
  return style;
}

void KXRemixView::setText(const std::optional<std::string>& text) {
  // Downloads are cancelled while images_ still lists the old pictures. resetState empties that
  // list right after.
  cancelAllImageDowload();
  resetState();
  // Table tags become tabs and "<br/>" first, so the scanner only meets tags it handles.
  text_ = HTMLTableTag::stringByTransformTableTag(text.value_or(""));
  if (!text_->empty()) {
    for (const auto& layer : imageLayers_) layer->removeFromSuperlayer();
    imageLayers_.clear();
    content_ = std::make_shared<NSMutableAttributedString>();
    images_.clear();
    styledRanges_.clear();
    parseHTML();
    applyBaseAttributes();
    setNeedsDisplay();
    // Downloads start only after parsing has filled images_.
    startDownloadImages();
  } else {
    content_ = nullptr;
  }
  // The view is resized to the measured size, and setFrame then sets the picture cap to the new
  // width. The measurement uses the current bounds width.
  if (isAutoResize_) {
    const CGSize size = calTextSize();
    const CGRect old = frame();
    setFrame(CGRectMake(old.origin.x, old.origin.y, size.width, size.height));
    *maxWidth_ = size.width;
  }
}

void KXRemixView::appendText(const std::string& text, const NSTextAttributes& attributes) {
  // Messages come from other users: as in labels, no NUL and no direction
  // control reaches the drawing (a U+202E would turn the rest of the row).
  const std::string shown = shownText(text);
  // An empty result adds nothing, so a tag with empty content leaves no run.
  if (shown.empty()) return;
  content_->appendString(shown, attributes);
}

void KXRemixView::appendPicture(double width, double height, const std::string& url) {
  auto image = std::make_shared<KXRemixImage>();
  image->width = width;
  image->height = height;
  image->url = url;
  // index is the UTF-16 length before the placeholder is added, so it points at the placeholder
  // itself.
  image->index = content_->length();
  image->fontAscent = font_.ascender();
  image->fontDescent = font_.descender();
  images_.push_back(image);
  // The cap is shared rather than copied. The delegates read whatever width setFrame last wrote,
  // and they keep the value alive even if the view goes first.
  const std::shared_ptr<const double> cap = maxWidth_;
  // The run delegate reads the picture and this view's cap at each layout.
  NSTextAttributes attributes;
  attributes.runDelegate = CTRunDelegate::create({[image, cap] { return image->ascent(*cap); },
                                                  [image, cap] { return image->descent(*cap); },
                                                  [image, cap] { return image->boxWidth(*cap); }});
  // kPictureAttribute lets drawing and measuring find the picture behind a run.
  attributes.custom[kPictureAttribute] = image;
  // A single U+FFFC stands for the picture, and the run delegate gives it the box's size.
  content_->appendString(kObjectReplacement, attributes);
}

void KXRemixView::parseHTML() {
  KXLinearHTMLParser parser(text_);
  while (!parser.isAtEnd()) {
    const auto passed = parser.nextTag();
    // The text before the tag is appended on every call, including the last one.
    if (passed) appendText(*passed);
    const auto& tag = parser.currentTag();
    // No tag this round, either because the text was plain or because a tag was unfinished.
    if (!tag) continue;
    const std::string& name = tag->tagName;
    const std::string content = tag->tagContent.value_or("");
    // This is the UTF-16 position before this tag's text, used for the bold and italic range.
    const std::size_t start = content_->length();
    // "img" is compared with its case intact; the other names ignore case.
    if (name == "img") {
      // A missing width or height reads as 0, and the picture is then sized as 50.
      appendPicture(parser.floatValueByAttribute("width"), parser.floatValueByAttribute("height"),
                    parser.stringValueByAttribute("src").value_or(""));
    } else if (equalsIgnoringCase(name, "br")) {
      appendText("\n");
    } else if (equalsIgnoringCase(name, "sup") || equalsIgnoringCase(name, "sub")) {
      appendText(content);
    } else if (equalsIgnoringCase(name, "blank")) {
      appendText("____");
    } else if (equalsIgnoringCase(name, "u") || equalsIgnoringCase(name, "s")) {
      NSTextAttributes attributes;
      (equalsIgnoringCase(name, "u") ? attributes.underlineStyle : attributes.strikethroughStyle) =
          NSUnderlineStyleSingle;
      appendText(content, attributes);
    } else if (equalsIgnoringCase(name, "i") || equalsIgnoringCase(name, "b")) {
      appendText(content);
      if (!content.empty()) {
        const bool bold = equalsIgnoringCase(name, "b");
        // Ranges are kept aside because applyBaseAttributes would overwrite their font. For
        // example, "<b>Hi</b>" after 3 characters gives a bold range of {3, 2}.
        styledRanges_.push_back({NSMakeRange(start, content_->length() - start), bold, !bold});
      }
    } else if (equalsIgnoringCase(name, "p")) {
      // Named tags always carry tagContent, but a self-closing "<p/>" has nullopt and adds
      // nothing. Otherwise two spaces open the paragraph.
      if (tag->tagContent) appendText("  " + content);
    } else {
      // An unknown tag is shown as its raw markup, including its content and closing tag when one
      // was found.
      appendText(Text::decodeHtmlEntities(tag->originalContent));
    }
  }
}

void KXRemixView::applyBaseAttributes() {
  if (!content_) return;
  const NSRange all = NSMakeRange(0, content_->length());
  NSTextAttributes base;
  base.font = font_;
  base.foregroundColor = textColor_;
  base.paragraphStyle = paragraphStyle();
  content_->addAttributes(base, all);
  // Bold and italic ranges keep their variant of the font.
  for (const auto& styled : styledRanges_) {
    // The traits combine with the base font's own: a bold base font stays bold inside italic
    // ranges.
    content_->addFont(font_.fontWithTraits(styled.bold || font_.isBold(), styled.italic || font_.isItalic()),
                      styled.range);
  }
}

void KXRemixView::setFont(const std::optional<UIFont>& font) {
  if (!font) return;
  font_ = *font;
  // The cached size depends on the font, and so does the line spacing recomputed next.
  sizeCache_.reset();
  lineSpace_ = static_cast<CGFloat>(kLineSpaceFactor * static_cast<float>(font_.pointSize()));
  // Font and paragraph style are applied again, then the styled ranges, in the same order as
  // applyBaseAttributes so that bold and italic survive.
  if (content_) {
    NSTextAttributes attributes;
    attributes.font = font_;
    attributes.paragraphStyle = paragraphStyle();
    content_->addAttributes(attributes, NSMakeRange(0, content_->length()));
    for (const auto& styled : styledRanges_) {
      content_->addFont(font_.fontWithTraits(styled.bold || font_.isBold(), styled.italic || font_.isItalic()),
                        styled.range);
    }
  }
  // Pictures centre on the new ascender at the next layout, because the run delegates read these
  // fields.
  for (const auto& image : images_) {
    image->fontAscent = font_.ascender();
    image->fontDescent = font_.descender();
  }
  setNeedsDisplay();
}

void KXRemixView::setTextColor(const std::optional<UIColor>& color) {
  if (!color) return;
  textColor_ = *color;
  if (content_) content_->addForegroundColor(textColor_, NSMakeRange(0, content_->length()));
  setNeedsDisplay();
}

void KXRemixView::setTextColor(const std::optional<UIColor>& color, NSRange range) {
  // A missing colour, missing content, or a range that ends past the content is ignored.
  if (!color || !content_ || NSMaxRange(range) > content_->length()) return;
  content_->addForegroundColor(*color, range);
  setNeedsDisplay();
}

// Cached per bounds width and cap. setText, through resetState, and setFont both drop the cache.
CGSize KXRemixView::calTextSize() const {
  const CGFloat width = bounds().size.width;
  if (sizeCache_ && sizeCache_->width == width && sizeCache_->cap == *maxWidth_) return sizeCache_->size;
  const CGSize size = measure(width);
  sizeCache_ = SizeCache{width, *maxWidth_, size};
  return size;
}

// Gives the full height unless a line limit or one-line fitting needs more. With a limit, it
// estimates the height of only the first `limit` lines.
CGSize KXRemixView::measure(CGFloat width) const {
  // Empty content gives a zero size under one-line fitting, and otherwise the width with no
  // height.
  if (!content_ || content_->length() == 0) return isAutoFitOneLineWidth_ ? CGSizeZero : CGSizeMake(width, 0);
  const auto setter = CTFramesetter::createWithAttributedString(std::const_pointer_cast<const NSAttributedString>(content_), font_);
  const CGFloat height = setter->suggestFrameSizeWithConstraints(CGSizeMake(width, kUnlimited)).height;
  // A maxLineNumber_ of zero or less means no limit.
  const std::size_t limit = maxLineNumber_ > 0 ? static_cast<std::size_t>(maxLineNumber_) : 0;
  // Without a line limit or one-line fitting the lines themselves are not
  // needed (row heights are measured so, for every row).
  if (limit == 0 && !isAutoFitOneLineWidth_) return CGSizeMake(width, height);
  if (!isAutoFitOneLineWidth_) {
    // A text short of its line limit measures as it is, and one without
    // pictures has only text lines: neither needs its lines built (row
    // heights are measured so, for every row of a list).
    const std::size_t count = setter->lineCountForWidth(width);
    if (count < limit) return CGSizeMake(width, height);
    if (images_.empty()) {
      // For example, a height of 100 over 5 lines with spacing 6 leaves 76 for text. A limit of 3
      // gives 76 / 5 × 3 = 45.6, plus 18 of spacing, which is 63.6.
      const double textHeight = height - static_cast<double>(count - 1) * lineSpace_;
      const double within = textHeight / static_cast<double>(count) * static_cast<double>(limit);
      return CGSizeMake(width, within + static_cast<double>(limit) * lineSpace_);
    }
  }
  const auto frame = setter->createFrame(CGRectMake(0, 0, width, kUnlimited));
  const auto& lines = frame->lines();
  const std::size_t count = lines.size();
  // One line under one-line fitting takes the framesetter's suggestion for a zero-size constraint
  // instead of the full width.
  if (count == 1 && isAutoFitOneLineWidth_) return setter->suggestFrameSizeWithConstraints(CGSizeMake(0, 0));
  // With limit 0 this is reached only under one-line fitting with several lines, which gives the
  // full width and height.
  if (limit == 0 || count < limit) return CGSizeMake(width, height);

  // Picture lines count as their tallest picture (the markup's height);
  // text lines as the average height of the text lines.
  double allPictures = 0;
  std::size_t pictureLines = 0;
  double within = 0;
  std::size_t pictureLinesWithin = 0;
  // Only lines holding a picture with a positive markup height count as picture lines. Pictures
  // with no height count as text.
  for (std::size_t i = 0; i < count; ++i) {
    double tallest = 0;
    for (const CTRun& run : lines[i]->glyphRuns()) {
      const auto found = run.attributes().custom.find(kPictureAttribute);
      if (found == run.attributes().custom.end()) continue;
      tallest = std::max(tallest, std::static_pointer_cast<KXRemixImage>(found->second)->height);
    }
    if (tallest <= 0) continue;
    const double leading = lines[i]->typographicBounds().leading;
    // A positive line leading is added to the picture line's height.
    if (leading > 0) tallest += leading;
    allPictures += tallest;
    ++pictureLines;
    // Lines among the first `limit` also add to the height that is kept.
    if (i < limit) {
      within += tallest;
      ++pictureLinesWithin;
    }
  }
  // When every line holds a picture, the first `limit` lines all do, so the average's divisor is
  // never zero here. For example: 6 lines, height 200, spacing 5, and one 60-point picture line
  // among the first 3. The text height is 175, the average is 23, and within is 106, so the result
  // is 121.
  if (pictureLinesWithin < limit) {
    const double textHeight = height - static_cast<double>(count - 1) * lineSpace_;
    if (pictureLines > 0) {
      const double average = (textHeight - allPictures) / static_cast<double>(count - pictureLines);
      within += average * static_cast<double>(limit - pictureLinesWithin);
    } else {
      within = textHeight / static_cast<double>(count) * static_cast<double>(limit);
    }
  }
  return CGSizeMake(width, within + static_cast<double>(limit) * lineSpace_);
}

// Missing or empty text gives 0 without building a view. Otherwise a throwaway view with no line
// limit and auto-resize on is measured. The font is set before the text because setText measures
// right away.
CGFloat KXRemixView::getTextHeight(const std::optional<std::string>& text, CGRect frame, CGFloat fontSize) {
  if (!text || text->empty()) return 0;
  auto view = KXRemixView::create(frame);
  view->setMaxLineNumber(0);
  view->setFont(UIFont::systemFontOfSize(fontSize));
  view->setIsAutoResize(true);
  view->setText(text);
  return view->calTextHeight();
}

void KXRemixView::resetState() {
  content_ = nullptr;
  sizeCache_.reset();
  // Picture layers are taken off the view, not just forgotten.
  for (const auto& layer : imageLayers_) layer->removeFromSuperlayer();
  imageLayers_.clear();
  images_.clear();
  styledRanges_.clear();
}

// Stops each picture's download by its URL and the picture's address. Pictures without a URL never
// started one.
void KXRemixView::cancelAllImageDowload() {
  auto service = DownloadPhotoService::getInstance();
  for (const auto& image : images_) {
    if (!image->url.empty()) service->stopDownloadPhotoWithURL(image->url, image.get());
  }
}

void KXRemixView::startDownloadImages() {
  auto service = DownloadPhotoService::getInstance();
  std::weak_ptr<KXRemixView> weak = std::static_pointer_cast<KXRemixView>(self());
  for (const auto& image : images_) {
    if (image->url.empty()) continue;
    service->startDownloadPhotoWithURL(
        image->url, false, image, [weak, image](const std::shared_ptr<PhotoSource>& photo, double progress) {
          // Only a finished download, with progress of 1 or more and some data, goes on.
          if (!photo || photo->empty() || progress < 1 || !photo->data()) return;
          Bytes data = *photo->data();
          // Decoding runs off the main thread. The photo, the picture and the view are touched
          // only back on the main thread.
          dispatchGlobalAsync([weak, image, photo, data = std::move(data)] {
            auto decoded = ImageDataDecoder::decode(data);
            if (!decoded) return;
            dispatchMainAsync([weak, image, photo, decoded] {
              photo->setImage(decoded);
              // The picture keeps its image even if the view is gone. A live view rebuilds its
              // layers using the frames from its last drawing.
              image->image = decoded;
              if (auto view = weak.lock()) view->drawImages();
            });
          });
        });
  }
}

void KXRemixView::drawText(CGContext* context) {
  if (!content_ || content_->length() == 0) {
    if (context) context->clearRect(bounds());
    return;
  }
  const CGSize size = bounds().size;
  // Laid out in a box twice the view's height from its top; lines below the
  // view are clipped by it.
  const CGFloat boxHeight = size.height * 2;
  const auto setter = CTFramesetter::createWithAttributedString(std::const_pointer_cast<const NSAttributedString>(content_), font_);
  const auto frame = setter->createFrame(CGRectMake(0, 0, size.width, boxHeight));
  const auto& lines = frame->lines();
  std::size_t drawn = lines.size();
  // Pictures on lines past the limit get no frame here.
  if (maxLineNumber_ > 0) drawn = std::min(drawn, static_cast<std::size_t>(maxLineNumber_));
  for (std::size_t i = 0; i < drawn; ++i) {
    const CGPoint origin = frame->lineOrigins()[i];
    // Line origins count upward from the bottom of the box. Subtracting them from the box height
    // turns them into top-down view coordinates.
    const CGFloat baseline = boxHeight - origin.y;
    // A null context, used in testing, only places the pictures.
    if (context) lines[i]->draw(*context, CGPointMake(origin.x, baseline));
    for (const CTRun& run : lines[i]->glyphRuns()) {
      const auto found = run.attributes().custom.find(kPictureAttribute);
      if (found == run.attributes().custom.end()) continue;
      auto image = std::static_pointer_cast<KXRemixImage>(found->second);
      const double cap = *maxWidth_;
      // The box starts at the run's offset along the line, and its top sits one run ascent above
      // the baseline.
      image->frame = CGRectMake(origin.x + run.offset(), baseline - run.typographicBounds().ascent,
                                image->boxWidth(cap), image->boxHeight(cap));
    }
  }
}

void KXRemixView::drawImages() {
  // All layers are rebuilt on every call, so repeated calls from downloads do not stack them.
  for (const auto& layer : imageLayers_) layer->removeFromSuperlayer();
  imageLayers_.clear();
  // Pictures not arrived yet (or never drawn) are skipped, so one failed
  // download does not hide the pictures after it.
  for (const auto& image : images_) {
    if (!image->image || image->frame == CGRectZero) continue;
    auto layer = KXImageLayer::layerWithImage(image);
    this->layer()->addSublayer(layer);
    imageLayers_.push_back(layer);
  }
}

void KXRemixView::drawRect(CGRect rect) {
  (void)rect;
  auto context = UIGraphicsGetCurrentContext();
  // Text comes first because drawImages needs the frames that drawText sets.
  drawText(context.get());
  drawImages();
}

void KXRemixView::layoutPicturesForTesting() {
  drawText(nullptr);
  drawImages();
}

// Returns the first layer whose frame holds the point, in the order of images_.
std::shared_ptr<KXImageLayer> KXRemixView::layerAt(CGPoint point) const {
  for (const auto& layer : imageLayers_) {
    if (CGRectContainsPoint(layer->frame(), point)) return layer;
  }
  return nullptr;
}

bool KXRemixView::reportsTaps() const {
  auto delegate = delegate_.lock();
  return delegate && delegate->respondsToRemixViewDidTaped();
}

void KXRemixView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
  // Without a delegate that takes taps, touches go to the base view untouched.
  if (!reportsTaps() || touches.empty()) return UIView::touchesBegan(touches, event);
  const auto& touch = touches.front();
  // A second tap bumps the generation, so a single-tap report that is still waiting is dropped.
  if (touch->tapCount() >= 2) ++tapGeneration_;
  distance_ = 0;
  // Touches that land on a picture are kept from the base view.
  if (!layerAt(touch->locationInView(self()))) UIView::touchesBegan(touches, event);
}

void KXRemixView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
  if (!reportsTaps() || touches.empty()) return UIView::touchesMoved(touches, event);
  const auto& touch = touches.front();
  const CGPoint now = touch->locationInView(self());
  const CGPoint before = touch->previousLocationInView(self());
  const float dx = static_cast<float>(now.x - before.x);
  const float dy = static_cast<float>(now.y - before.y);
  // Adds the length of each step, so back-and-forth movement counts in full.
  distance_ += std::sqrt(dx * dx + dy * dy);
  if (!layerAt(now)) UIView::touchesMoved(touches, event);
}

void KXRemixView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
  // Every touch end hides the copy menu, even when the view does not report taps.
  UIMenuController::sharedMenuController()->setMenuVisible(false);
  if (!reportsTaps() || touches.empty()) return UIView::touchesEnded(touches, event);
  const auto& touch = touches.front();
  const auto layer = layerAt(touch->locationInView(self()));
  // A tap is reported only when it is a one-tap touch that moved less than 5 points and ends on a
  // picture.
  if (touch->tapCount() == 1 && distance_ < kTapSlop && layer) {
    // Any newer tap changes tapGeneration_, and the waiting report then returns without calling
    // the delegate.
    const unsigned generation = ++tapGeneration_;
    std::weak_ptr<KXRemixView> weak = std::static_pointer_cast<KXRemixView>(self());
    auto image = layer->image();
    dispatchMainAfter(kTapDelay, [weak, image, generation] {
      auto view = weak.lock();
      if (!view || view->tapGeneration_ != generation) return;
      if (auto delegate = view->delegate_.lock()) delegate->remixViewDidTaped(*view, image);
    });
    // A reported tap is not passed on to the base view.
    return;
  }
  UIView::touchesEnded(touches, event);
}

// Works on the table-converted markup, not on the shown content. Line breaks and blanks become
// text, pictures and frm tags become a space, and other tags stay as written until the entities
// are decoded.
std::string KXRemixView::textForCopy() const {
  std::string text = text_.value_or("");
  text = replaceAll(text, "<br>", "\n");
  text = replaceAll(text, "<br/>", "\n");
  text = replaceAll(text, "<p>", "  ");
  text = replaceAll(text, "<blank>", "____");
  text = replaceAll(text, "<blank/>", "____");
  text = replaceTag(text, "img");
  text = replaceTag(text, "frm");
  return Text::decodeHtmlEntities(text);
}

// Returns the plain characters of the built content, with U+FFFC standing for each picture.
std::string KXRemixView::inspectionText() const { return content_ ? content_->string() : std::string(); }

void KXRemixView::copy() {
  // The menu is hidden first, then the plain-text form of the markup goes to the general
  // pasteboard.
  UIMenuController::sharedMenuController()->setMenuVisible(false);
  UIPasteboard::generalPasteboard()->setString(textForCopy());
}

}  // namespace kelvo
