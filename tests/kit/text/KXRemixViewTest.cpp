// The rich text view: picture boxes on each view's own cap, the measuring
// formulas (worked out by hand: at 14 points a text line is 16.8 high, a
// letter 7 wide, and lines are 6.02 apart), pictures from the loopback
// server, taps on the manual clock and the copied text.
#include "kit/text/KXRemixView.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/net/ServerConfig.h"
#include "kit/text/KXImageLayer.h"
#include "kit/text/KXRemixImage.h"
#include "kit/text/KXRemixViewDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIPasteboard.h"
#include "platform/uikit/UIWindow.h"
#include "support/FixtureServer.h"

namespace kelvo {
namespace {

// The allowed error for comparing measured positions and heights.
constexpr double kTolerance = 1e-6;

// The width of `text` in the view's default font (system 14), as measured.
CGFloat widthOf(const std::string& text) { return TextMetrics::widthOfString(text, UIFont::systemFontOfSize(14)); }

// A height of 400 by default, enough for every text in these tests unless a caller passes its own.
std::shared_ptr<KXRemixView> viewWithText(CGFloat width, const std::string& text, CGFloat height = 400) {
  auto view = KXRemixView::create(CGRectMake(0, 0, width, height));
  view->setText(text);
  return view;
}

TEST(KXRemixView, PictureBoxesFollowTheMarkupAndTheirOwnViewsWidth) {
  struct Row {
    const char* name;
    std::string text;
    CGFloat viewWidth;
    CGSize box;
  };
  // With no size the box is 50×50. 600×300 in a 300-wide view scales to 300×150, keeping the
  // ratio. 120×80 fits and stays as it is. A height alone keeps the default width of 50.
  const Row rows[] = {
      {"no size attributes", "<img src=\"\"/>", 300, {50, 50}},
      {"wider than the view", "<img width=\"600\" height=\"300\"/>", 300, {300, 150}},
      {"narrower than the view", "<img width=\"120\" height=\"80\"/>", 300, {120, 80}},
      {"only a height", "<img height=\"30\"/>", 300, {50, 30}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto view = viewWithText(row.viewWidth, row.text);
    // Computes the picture boxes without a real draw.
    view->layoutPicturesForTesting();
    ASSERT_EQ(view->images().size(), 1u);
    EXPECT_EQ(view->images()[0]->frame.size, row.box);
  }
  // Each view keeps its own cap: a narrower view made later does not shrink
  // the first one's pictures.
  auto wide = viewWithText(300, "<img width=\"600\" height=\"300\"/>");
  // Made after the wide view; its 200-point cap gives 200×100 for itself only.
  auto narrow = viewWithText(200, "<img width=\"600\" height=\"300\"/>");
  wide->layoutPicturesForTesting();
  narrow->layoutPicturesForTesting();
  EXPECT_EQ(wide->images()[0]->frame.size, CGSizeMake(300, 150));
  EXPECT_EQ(narrow->images()[0]->frame.size, CGSizeMake(200, 100));
}

TEST(KXRemixView, LineLimitMeasuresTextLinesAtTheirAverageAndPictureLinesAtTheirHeight) {
  struct Row {
    const char* name;
    std::string text;
    int maxLines;
    double height;
  };
  const Row rows[] = {
      // Two of five lines: 2 × 16.8 + 2 × 6.02.
      {"five text lines", "a<br/>b<br/>c<br/>d<br/>e", 2, 2 * 16.8 + 2 * 6.02},
      // A 40-high picture line, then the average text line 16.8.
      {"a picture line first", "<img width=\"100\" height=\"40\"/><br/>a<br/>b<br/>c<br/>d", 2,
       40 + 16.8 + 2 * 6.02},
      {"fewer lines than the limit", "abc", 2, 16.8},
      {"no limit", "a<br/>b<br/>c", 0, 3 * 16.8 + 2 * 6.02},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto view = KXRemixView::create(CGRectMake(0, 0, 300, 400));
    view->setMaxLineNumber(row.maxLines);
    view->setText(row.text);
    // Compared with a tolerance because the 6.02 spacing is fractional. A limit of 0 counts every
    // line, and the spacing is added only between lines.
    EXPECT_NEAR(view->calTextHeight(), row.height, kTolerance);
  }
}

TEST(KXRemixView, OneLineAutoFitShrinksToItsOwnWidth) {
  auto view = KXRemixView::create(CGRectMake(10, 20, 300, 100));
  // With both flags set, the frame shrinks to the text's measured width and one line's height,
  // 16.8, while keeping its origin at (10, 20).
  view->setIsAutoFitOneLineWidth(true);
  view->setIsAutoResize(true);
  view->setText("abc");
  EXPECT_NEAR(view->frame().size.width, widthOf("abc"), kTolerance);
  EXPECT_NEAR(view->frame().size.height, 16.8, kTolerance);
  EXPECT_EQ(view->frame().origin, CGPointMake(10, 20));
  // Empty text measures as a zero size.
  view->setText("");
  EXPECT_EQ(view->calTextSize(), CGSizeZero);
}

TEST(KXRemixView, TextHeightOfNothingIsZeroAndStylesKeepTheirFaces) {
  // Empty and absent text both measure 0. The rectangle's height of 10 does not cap the result.
  EXPECT_EQ(KXRemixView::getTextHeight("", CGRectMake(0, 0, 300, 10), 14), 0);
  EXPECT_EQ(KXRemixView::getTextHeight(std::nullopt, CGRectMake(0, 0, 300, 10), 14), 0);
  // 43 wide characters at 14 points wrap into 3 lines in 280 points.
  std::string text;
  for (int i = 0; i < 43; ++i) text += "题";
  // 3 × 16.8 + 2 × 6.02 = 62.44.
  EXPECT_NEAR(KXRemixView::getTextHeight(text, CGRectMake(0, 0, 280, 10), 14), 3 * 16.8 + 2 * 6.02, kTolerance);

  auto view = viewWithText(300, "x<b>bold</b><i>it</i><u>u</u><s>s</s><p>p</p><blank/>&amp;<q>z</q>");
  const auto& content = *view->content();
  // b, i, u and s keep only their text. <p> puts two spaces before its text, <blank/> becomes four
  // underscores and &amp; becomes &, while the unknown <q> stays literal. Index 1 falls in "bold",
  // 5 in "it", 7 is the u and 8 the s.
  EXPECT_EQ(content.string(), "xbolditus  p____&<q>z</q>");
  EXPECT_TRUE(content.attributesAtIndex(1).font->isBold());
  EXPECT_TRUE(content.attributesAtIndex(5).font->isItalic());
  EXPECT_FALSE(content.attributesAtIndex(0).font->isBold());
  EXPECT_EQ(content.attributesAtIndex(7).underlineStyle, 1);
  EXPECT_EQ(content.attributesAtIndex(8).strikethroughStyle, 1);
  // Changing the font rebuilds the content at the new size and keeps the bold face. The line space
  // scales with it: 6.02 / 14 = 0.43 per point, and 0.43 × 20 = 8.6.
  view->setFont(UIFont::systemFontOfSize(20));
  EXPECT_TRUE(view->content()->attributesAtIndex(1).font->isBold());
  EXPECT_EQ(view->content()->attributesAtIndex(1).font->pointSize(), 20);
  EXPECT_NEAR(view->lineSpace(), 8.6, 1e-5);
}

TEST(KXRemixView, CopiedTextTurnsMarkupIntoPlainText) {
  struct Row {
    const char* name;
    std::string markup;
    std::string copied;
  };
  // <br> becomes a newline and style tags are kept as markup. <p> becomes two spaces, and <blank>
  // becomes four underscores with or without the slash. A picture and <frm ...> each become one
  // space, while <imgx> is not a picture. Named and numeric references are unescaped.
  const Row rows[] = {
      {"break", "x<br/>y", "x\ny"},
      {"styles stay", "a<b>b</b>", "a<b>b</b>"},
      {"paragraph and blanks", "<p>q<blank>+<blank/>", "  q____+____"},
      {"pictures become a space", "a<img src=\"u\" width=\"3\"/>b<frm x>c", "a b c"},
      {"other words starting img stay", "<imgx>", "<imgx>"},
      {"references", "1 &lt; 2 &amp;&amp; &pi;", "1 < 2 && π"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(viewWithText(300, row.markup)->textForCopy(), row.copied);
  }
  auto view = viewWithText(300, "x<br>y");
  // copy() writes the same plain text to the general pasteboard; <br> without the slash is also a
  // newline.
  view->copy();
  EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "x\ny");
}

TEST(KXRemixView, ShowsItsDrawnTextToTheScreensProbe) {
  auto view = viewWithText(300, "<b>三角形</b>的内角<br/>和是多少？");
  // The probe reads the drawn string: markup gone, and the break as a newline.
  EXPECT_EQ(view->inspectionText(), "三角形的内角\n和是多少？");
  ASSERT_NE(view->content(), nullptr);
  EXPECT_EQ(view->inspectionText(), view->content()->string());
  EXPECT_EQ(viewWithText(300, "")->inspectionText(), "");
}

// A message row shows another user's text: a right-to-left override or a
// NUL in it (typed, or written as a reference) is not drawn, and a picture
// after it keeps its place in the text.
TEST(KXRemixView, DropsDirectionControlsAndNulFromTheTextItDraws) {
  struct Row {
    const char* name;
    std::string markup;
    std::string drawn;
  };
  const Row rows[] = {
      {"an override", "答案\u202E是12", "答案是12"},
      {"an isolate in bold", "<b>\u2067小明\u2069</b>说", "小明说"},
      {"a reference to an override", "a&#x202E;b", "ab"},
      {"a NUL", std::string("x\0y", 3), "xy"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(viewWithText(300, row.markup)->inspectionText(), row.drawn);
  }
  auto view = viewWithText(300, "\u202E甲<img width=\"20\" height=\"20\"/>乙");
  ASSERT_EQ(view->images().size(), 1u);
  // With the override dropped, the picture's index is its place in the drawn text, after one
  // character.
  EXPECT_EQ(view->images()[0]->index, 1u);
}

// Keeps every reported picture in the order reported.
struct TapRecorder : KXRemixViewDelegate {
  std::vector<std::shared_ptr<KXRemixImage>> taps;
  void remixViewDidTaped(KXRemixView&, const std::shared_ptr<KXRemixImage>& image) override {
    taps.push_back(image);
  }
};

std::shared_ptr<UIImage> solidImage(std::size_t side) {
  // side × side × 4 bytes, all set to 200.
  return UIImage::imageWithCGImage(CGImage::create(side, side, Bytes(side * side * 4, 200)));
}

TEST(KXRemixView, TapsOnAPictureAreReportedAfterAPauseUnlessDoubledOrMoved) {
  installManualClock();
  auto window = UIWindow::create(CGRectMake(0, 0, 320, 480));
  window->makeKeyAndVisible();
  // A 100×100 picture at the top left, so (50, 50) lies inside its box and (250, 150) lies outside
  // it.
  auto view = viewWithText(300, "<img width=\"100\" height=\"100\"/>text", 200);
  window->addSubview(view);
  auto recorder = std::make_shared<TapRecorder>();
  view->setDelegate(recorder);
  // The image is set before layout so the picture gets a layer that a touch can hit.
  view->images()[0]->image = solidImage(4);
  view->layoutPicturesForTesting();
  ASSERT_EQ(view->imageLayers().size(), 1u);
  const CGPoint inside = CGPointMake(50, 50);

  auto touch = UIEventSimulator::touchDown(window, inside);
  UIEventSimulator::touchUp({touch});
  // The report is delayed: there is none at 0.1 s and one by 0.16 s.
  RunLoop::main().advance(0.1);
  EXPECT_TRUE(recorder->taps.empty());
  RunLoop::main().advance(0.06);
  ASSERT_EQ(recorder->taps.size(), 1u);
  EXPECT_EQ(recorder->taps[0], view->images()[0]);

  // A second touch within 0.15 s cancels the first report; the double tap
  // reports nothing.
  auto first = UIEventSimulator::touchDown(window, inside);
  UIEventSimulator::touchUp({first});
  RunLoop::main().advance(0.05);
  // The last argument marks this touch as the second tap of a double tap.
  auto second = UIEventSimulator::touchDown(window, inside, 2);
  UIEventSimulator::touchUp({second});
  RunLoop::main().advance(1);
  EXPECT_EQ(recorder->taps.size(), 1u);

  // Five points of travel make it no tap.
  auto moving = UIEventSimulator::touchDown(window, inside);
  // From (50, 50) to (53, 54) is a distance of 5 points (a 3-4-5 triangle).
  UIEventSimulator::touchMove({{moving, CGPointMake(53, 54)}});
  UIEventSimulator::touchUp({moving});
  RunLoop::main().advance(1);
  EXPECT_EQ(recorder->taps.size(), 1u);

  // Outside any picture: nothing.
  auto outside = UIEventSimulator::touchDown(window, CGPointMake(250, 150));
  UIEventSimulator::touchUp({outside});
  RunLoop::main().advance(1);
  EXPECT_EQ(recorder->taps.size(), 1u);
}

// Inked pixels (dark enough to be glyphs) in columns [x0, x1) of the
// view's first `rows` rows.
int inkIn(const CGImage& image, std::size_t x0, std::size_t x1, std::size_t rows) {
  int ink = 0;
  // Both loops are bounded by the image's size as well as the requested range.
  for (std::size_t y = 0; y < rows && y < image.height(); ++y) {
    for (std::size_t x = x0; x < x1 && x < image.width(); ++x) {
      const CGPixel p = image.pixelAt(x, y);
      // A pixel counts as ink when it is mostly opaque and its red channel is dark.
      if (p.a > 128 && p.r < 100) ++ink;
    }
  }
  return ink;
}

TEST(KXRemixView, DrawsItsLinesWithGlyphsAndLeavesPictureBoxesToTheirLayers) {
  // "ab", a 40-wide picture box, "cd": the glyphs sit either side of the box.
  const auto box = static_cast<std::size_t>(std::ceil(widthOf("ab")));
  const auto cd = static_cast<std::size_t>(std::floor(widthOf("ab") + 40));
  auto view = viewWithText(300, "ab<img width=\"40\" height=\"40\"/>cd", 60);
  // A scale of 1 gives one pixel per point, so pixel columns line up with the measured widths.
  UIGraphicsBeginImageContextWithOptions(CGSizeMake(300, 60), false, 1);
  view->drawRect(view->bounds());
  const auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  ASSERT_TRUE(image);
  const CGImage& pixels = *image->CGImage();
  EXPECT_GT(inkIn(pixels, 0, box, 60), 0);
  EXPECT_EQ(inkIn(pixels, box + 1, cd - 1, 60), 0);
  EXPECT_GT(inkIn(pixels, cd, cd + box, 60), 0);
  // The picture's box begins right after "ab".
  EXPECT_NEAR(view->images()[0]->frame.origin.x, widthOf("ab"), kTolerance);
}

class KXRemixViewOverLoopback : public ::testing::Test {
 protected:
  // The site URL is pointed at this server for the test, and the destructor clears it so later
  // tests don't use it.
  KXRemixViewOverLoopback() {
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
  }
  ~KXRemixViewOverLoopback() override { ServerConfig::shared()->setSiteURL(std::nullopt); }
  testing::FixtureServer server;
};

std::string webpBytes(int side) {
  // side × side × 4 bytes, all set to 180.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side * 4), 180);
  std::uint8_t* out = nullptr;
  // The encoder allocates its output, which is copied into the string and then released with
  // WebPFree.
  const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), side, side, side * 4, &out);
  std::string webp(reinterpret_cast<const char*>(out), size);
  WebPFree(out);
  return webp;
}

std::string jpegBytes(std::size_t side) {
  const Bytes jpeg = UIImageJPEGRepresentation(solidImage(side), 0.9);
  return std::string(jpeg.begin(), jpeg.end());
}

TEST_F(KXRemixViewOverLoopback, PicturesLandAsLayersAtTheirFramesAndAFailedOneHidesNoOther) {
  server.route("GET", "/gone.jpg", testing::Reply::text("missing", "text/plain", 404));
  // Served as image/webp even though the path ends in .jpg.
  server.route("GET", "/w.jpg", testing::Reply::text(webpBytes(6), "image/webp"));
  server.route("GET", "/j.jpg", testing::Reply::text(jpegBytes(8), "image/jpeg"));
  auto view = KXRemixView::create(CGRectMake(0, 0, 300, 400));
  view->setText("<img src=\"" + server.url("/gone.jpg") + "\" width=\"40\" height=\"40\"/>a<img src=\"" +
                server.url("/w.jpg") + "\" width=\"60\" height=\"30\"/><br/><img src=\"" + server.url("/j.jpg") +
                "\"/>");
  view->layoutPicturesForTesting();
  // Waits up to 20 for the second and third pictures only; the first route answers 404.
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return view->images()[1]->image && view->images()[2]->image; }, 20));
  // Drains the queue so the layers built after the loads exist before they are checked.
  RunLoop::main().drain();
  EXPECT_FALSE(view->images()[0]->image);
  // The failed picture has no layer, so only two of the three pictures have one.
  ASSERT_EQ(view->imageLayers().size(), 2u);
  for (const auto& layer : view->imageLayers()) {
    const CGRect shown = layer->frame();
    const CGRect box = layer->image()->frame;
    EXPECT_NEAR(shown.origin.x, box.origin.x, kTolerance);
    EXPECT_NEAR(shown.origin.y, box.origin.y, kTolerance);
    EXPECT_NEAR(shown.size.width, box.size.width, kTolerance);
    EXPECT_NEAR(shown.size.height, box.size.height, kTolerance);
    EXPECT_EQ(layer->contents(), layer->image()->image);
  }
  // The second picture follows the first box (40) and "a" on line one.
  EXPECT_NEAR(view->imageLayers()[0]->frame().origin.x, 40 + widthOf("a"), kTolerance);
  // The third picture has no size attributes, so it takes the default width of 50 and sits on the
  // line after the break.
  EXPECT_NEAR(view->imageLayers()[1]->frame().size.width, 50, kTolerance);
  EXPECT_GT(view->imageLayers()[1]->frame().origin.y, view->imageLayers()[0]->frame().origin.y);
}

}  // namespace
}  // namespace kelvo
