// The cost of drawing a screen through the view tree over drawing the same
// picture with cairo directly: a question list like the hall's, 320 × 568
// at scale 2, with a navigation bar (title and back button) and ten rows,
// each an icon and a line of Chinese and Latin text. The view tree is built
// once; each iteration renders it from the window's layer into a new bitmap
// context (text laid out and shaped, every view visited). The direct
// version fills the same rectangles, paints the same icon and shows the same
// shaped glyph runs, worked out once outside the loop. Compare the two
// times: the view tree should stay within 1.5 times the direct drawing.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/CGFont.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIView.h"

namespace kelvo {
namespace {

constexpr double kScale = 2;
constexpr double kWidth = 320, kHeight = 568;
constexpr double kBarHeight = 64, kRowHeight = 50;
constexpr int kRows = 10;

std::string rowText(int row) {
  static const char* const texts[] = {"数学题 How to solve x² + 2x = 8", "物理 Newton's second law",
                                      "英语作文 My summer holiday", "化学方程式 balance H2 + O2",
                                      "语文阅读理解 第三段的含义"};
  return texts[row % 5];
}

// A 32 × 32 point icon at scale 2: a filled circle on transparency.
CGImageRef iconPixels() {
  Bytes rgba(64 * 64 * 4);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int dx = x - 32, dy = y - 32;
      std::uint8_t* p = &rgba[static_cast<std::size_t>((y * 64 + x) * 4)];
      if (dx * dx + dy * dy < 30 * 30) {
        p[0] = 250;
        p[1] = 150;
        p[2] = 30;
        p[3] = 255;
      }
    }
  }
  return CGImage::create(64, 64, std::move(rgba));
}

std::shared_ptr<UIView> buildScreen(const std::shared_ptr<UIImage>& icon) {
  auto screen = UIView::create(CGRectMake(0, 0, kWidth, kHeight));
  screen->setBackgroundColor(UIColor::whiteColor());
  auto bar = UIView::create(CGRectMake(0, 0, kWidth, kBarHeight));
  bar->setBackgroundColor(UIColor::colorWithRed(0.2, 0.6, 0.3, 1));
  auto title = UILabel::create(CGRectMake(80, 20, 160, 44));
  title->setText("问题列表 Questions");
  title->setFont(UIFont::boldSystemFontOfSize(17));
  title->setTextColor(UIColor::whiteColor());
  title->setTextAlignment(NSTextAlignment::Center);
  bar->addSubview(title);
  auto back = UIButton::create(CGRectMake(8, 27, 60, 30));
  back->setTitle("返回", UIControlStateNormal);
  back->titleLabel()->setFont(UIFont::systemFontOfSize(16));
  bar->addSubview(back);
  screen->addSubview(bar);
  for (int row = 0; row < kRows; ++row) {
    auto cell = UIView::create(CGRectMake(0, kBarHeight + row * kRowHeight, kWidth, kRowHeight));
    cell->setBackgroundColor(UIColor::whiteColor());
    auto image = UIImageView::create(CGRectMake(10, 9, 32, 32));
    image->setImage(icon);
    cell->addSubview(image);
    auto label = UILabel::create(CGRectMake(52, 0, 258, kRowHeight - 1));
    label->setText(rowText(row));
    label->setFont(UIFont::systemFontOfSize(15));
    label->setTextColor(UIColor::colorWithWhite(0.2, 1));
    cell->addSubview(label);
    auto separator = UIView::create(CGRectMake(15, kRowHeight - 0.5, kWidth - 15, 0.5));
    separator->setBackgroundColor(UIColor::colorWithWhite(0.78, 1));
    cell->addSubview(separator);
    screen->addSubview(cell);
  }
  screen->layoutIfNeeded();
  return screen;
}

void BM_ViewTree(benchmark::State& state) {
  const auto icon = UIImage::imageWithCGImage(iconPixels(), 2);
  const auto screen = buildScreen(icon);
  for (auto _ : state) {
    auto context = CGContext::createBitmap(static_cast<std::size_t>(kWidth * kScale),
                                           static_cast<std::size_t>(kHeight * kScale), kScale, true);
    screen->layer()->renderInContext(context);
    benchmark::DoNotOptimize(context.get());
  }
}
BENCHMARK(BM_ViewTree)->Unit(benchmark::kMicrosecond);

// The shaped glyphs of `text` on a baseline from x, as the view tree draws
// them (worked out once, outside the timed loop).
struct GlyphRun {
  std::vector<cairo_glyph_t> glyphs;
  double size = 0;
  bool bold = false;
};

GlyphRun runFor(const std::string& text, const UIFont& font, double x, double baseline) {
  GlyphRun run;
  run.size = font.pointSize();
  run.bold = font.isBold();
  for (const TextGlyph& glyph : TextMetrics::glyphRun(text, font)) {
    run.glyphs.push_back({glyph.index, x + glyph.x, baseline + glyph.y});
  }
  return run;
}

void BM_DirectCairo(benchmark::State& state) {
  const CGImageRef icon = iconPixels();
  cairo_surface_t* iconSurface = cairo_image_surface_create_for_data(
      const_cast<unsigned char*>(icon->premultipliedPixels()), CAIRO_FORMAT_ARGB32, 64, 64, 64 * 4);
  const auto typeface = CGFont::systemFont();
  std::vector<GlyphRun> runs;
  const UIFont titleFont = UIFont::boldSystemFontOfSize(17);
  const double titleWidth = TextMetrics::widthOfString("问题列表 Questions", titleFont);
  runs.push_back(runFor("问题列表 Questions", titleFont, 160 - titleWidth / 2, 20 + 11.8 + 16.15));
  runs.push_back(runFor("返回", UIFont::systemFontOfSize(16), 22, 27 + 5.4 + 15.2));
  for (int row = 0; row < kRows; ++row) {
    runs.push_back(runFor(rowText(row), UIFont::systemFontOfSize(15), 52,
                          kBarHeight + row * kRowHeight + 15.5 + 14.25));
  }
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth * kScale),
                                                          static_cast<int>(kHeight * kScale));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.6, 0.3);
    cairo_rectangle(cr, 0, 0, kWidth, kBarHeight);
    cairo_fill(cr);
    for (int row = 0; row < kRows; ++row) {
      const double top = kBarHeight + row * kRowHeight;
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_rectangle(cr, 0, top, kWidth, kRowHeight);
      cairo_fill(cr);
      cairo_save(cr);
      cairo_translate(cr, 10, top + 9);
      cairo_scale(cr, 0.5, 0.5);
      cairo_set_source_surface(cr, iconSurface, 0, 0);
      cairo_rectangle(cr, 0, 0, 64, 64);
      cairo_fill(cr);
      cairo_restore(cr);
      cairo_set_source_rgb(cr, 0.78, 0.78, 0.78);
      cairo_rectangle(cr, 15, top + kRowHeight - 0.5, kWidth - 15, 0.5);
      cairo_fill(cr);
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const GlyphRun& run = runs[i];
      cairo_set_font_face(cr, typeface->cairoFace(run.bold));
      cairo_set_font_size(cr, run.size);
      if (i == 0) cairo_set_source_rgb(cr, 1, 1, 1);
      else if (i == 2) cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
      cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
    }
    cairo_destroy(cr);
    benchmark::DoNotOptimize(surface);
    cairo_surface_destroy(surface);
  }
  cairo_surface_destroy(iconSurface);
}
BENCHMARK(BM_DirectCairo)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
