// Shows one question, answer or message text written in the markup of
// KXLinearHTMLParser: styled text with inline pictures it downloads itself
// (through DownloadPhotoService), a tap on a picture reported to its
// delegate, and a long-press copy of the text. Table cells measure rows with
// getTextHeight. Held by its superview or cell; main thread (pictures are
// decoded on a global queue).
//
// Each view caps and scales its pictures at its own width (maxWidth), set by
// its creation, setFrame and auto-resize; the width of other views never
// applies to its pictures.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class CGContext;
class KXImageLayer;
class KXRemixViewDelegate;
class UILongPressGestureRecognizer;
struct KXRemixImage;

class KXRemixView : public UIView {
 public:
  // The attribute naming an inline picture's KXRemixImage in the content.
  static constexpr const char* kPictureAttribute = "KXRemixViewImage";

  static std::shared_ptr<KXRemixView> create(CGRect frame) { return make<KXRemixView>(frame); }
  ~KXRemixView() override;

  // Stops the previous text's downloads, drops its pictures, and builds the
  // content of `text` (after the table conversion); starts the downloads.
  // With auto-resize on, the view takes the measured size.
  void setText(const std::optional<std::string>& text);
  const std::optional<std::string>& text() const { return text_; }
  // Null for an empty text.
  const std::shared_ptr<NSMutableAttributedString>& content() const { return content_; }

  // The system font of 14 points by default; the line spacing is 0.43 times
  // its point size.
  void setFont(const std::optional<UIFont>& font);
  const UIFont& font() const { return font_; }
  void setTextColor(const std::optional<UIColor>& color);
  // Ignored for no colour or a range ending past the content.
  void setTextColor(const std::optional<UIColor>& color, NSRange range);
  const UIColor& textColor() const { return textColor_; }
  CGFloat lineSpace() const { return lineSpace_; }

  // 0: no limit.
  void setMaxLineNumber(int lines) {
    maxLineNumber_ = lines;
    sizeCache_.reset();
  }
  int maxLineNumber() const { return maxLineNumber_; }
  void setIsAutoResize(bool on) { isAutoResize_ = on; }
  void setIsAutoFitOneLineWidth(bool on) {
    isAutoFitOneLineWidth_ = on;
    sizeCache_.reset();
  }
  void setCopyEnabled(bool on);
  bool copyEnabled() const { return copyEnabled_; }
  void setDelegate(const std::shared_ptr<KXRemixViewDelegate>& delegate) { delegate_ = delegate; }

  const std::vector<std::shared_ptr<KXRemixImage>>& images() const { return images_; }
  const std::vector<std::shared_ptr<KXImageLayer>>& imageLayers() const { return imageLayers_; }
  // The width that caps this view's pictures.
  double maxWidth() const { return *maxWidth_; }

  void setFrame(CGRect frame) override;

  // The laid-out size: the view's width (or the text's own width for a
  // one-line text with auto-fit) and the height of the lines, limited to
  // maxLineNumber lines when set.
  CGSize calTextSize() const;
  CGFloat calTextHeight() const { return calTextSize().height; }
  // The height `text` takes in a view of `frame` in the system font of
  // `fontSize`; 0 for no or an empty text.
  static CGFloat getTextHeight(const std::optional<std::string>& text, CGRect frame, CGFloat fontSize);

  void resetState();
  void cancelAllImageDowload();

  // The stored markup with breaks, paragraphs and blanks as text, pictures
  // and "frm" tags as a space, and references unescaped.
  std::string textForCopy() const;
  // Hides the menu and puts textForCopy on the general pasteboard.
  void copy();

  void drawRect(CGRect rect) override;
  // The text as drawn (styles applied, pictures as their placeholders), for
  // whoever looks at the screen: a row's question is found by its words.
  std::string inspectionText() const override;
  // Lays the lines out as drawn and stores each picture's frame (also what
  // drawRect does before drawing); then places the ready pictures.
  void layoutPicturesForTesting();

  void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
  bool canBecomeFirstResponder() const override { return true; }

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  struct StyledRange {
    NSRange range;
    bool bold = false;
    bool italic = false;
  };

  void parseHTML();
  void appendText(const std::string& text, const NSTextAttributes& attributes = {});
  void appendPicture(double width, double height, const std::string& url);
  void applyBaseAttributes();
  NSParagraphStyle paragraphStyle() const;
  CGSize measure(CGFloat width) const;
  // Draws into `context` when given; always stores the pictures' frames.
  void drawText(CGContext* context);
  void drawImages();
  void startDownloadImages();
  std::shared_ptr<KXImageLayer> layerAt(CGPoint point) const;
  bool reportsTaps() const;

  std::optional<std::string> text_;
  std::shared_ptr<NSMutableAttributedString> content_;
  UIFont font_ = UIFont::systemFontOfSize(14);
  UIColor textColor_ = UIColor::blackColor();
  CGFloat lineSpace_ = 0;
  int maxLineNumber_ = 0;
  bool isAutoResize_ = false;
  bool isAutoFitOneLineWidth_ = false;
  bool copyEnabled_ = true;
  std::weak_ptr<KXRemixViewDelegate> delegate_;
  std::vector<std::shared_ptr<KXRemixImage>> images_;
  std::vector<std::shared_ptr<KXImageLayer>> imageLayers_;
  std::vector<StyledRange> styledRanges_;
  std::shared_ptr<UILongPressGestureRecognizer> myCopyGestureRecognizer_;
  // Read by the pictures' run delegates at every layout.
  std::shared_ptr<double> maxWidth_ = std::make_shared<double>(0);
  // The last calTextSize, for the width and picture cap it was made at
  // (cells measure the same text more than once).
  struct SizeCache {
    CGFloat width;
    double cap;
    CGSize size;
  };
  mutable std::optional<SizeCache> sizeCache_;
  double distance_ = 0;
  // Bumped to cancel a pending tap report.
  unsigned tapGeneration_ = 0;
};

}  // namespace kelvo
