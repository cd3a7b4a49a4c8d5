// The photo quality kit on a camera-sized photo (the 1920 × 1080 page of
// tests/fixtures/quality, decoded once): the blur score and the skew angle of
// its RGBA pixels, each next to one greyscale conversion of the same pixels
// (the cheapest full pass over them). The target is each measure within 30
// times the conversion: compare the times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/photo/ImagePixelData.h"
#include "capture/quality/blur.h"
#include "capture/quality/slope_angel.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {
namespace {

struct Photo {
  Bytes rgba;
  int width = 0;
  int height = 0;
};

const Photo& photo() {
  static const Photo loaded = [] {
    Photo p;
    auto image = UIImage::imageWithContentsOfFile(std::string(KELVO_FIXTURES_DIR) + "/quality/photo-1920x1080.jpg");
    if (!image) {
      std::fprintf(stderr, "the 1920 x 1080 fixture photo did not load\n");
      std::exit(1);
    }
    p.rgba = pixelsRGBAsBytes(image);
    p.width = static_cast<int>(image->CGImage()->width());
    p.height = static_cast<int>(image->CGImage()->height());
    return p;
  }();
  return loaded;
}

// Integer luma of each pixel: the yardstick.
void toGrey(const Photo& p, std::vector<std::uint8_t>& grey) {
  const std::size_t count = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
  grey.resize(count);
  const std::uint8_t* px = p.rgba.data();
  for (std::size_t i = 0; i < count; ++i, px += 4) {
    grey[i] = static_cast<std::uint8_t>((px[0] * 77 + px[1] * 150 + px[2] * 29) >> 8);
  }
}

void BM_GreyscaleConversion(benchmark::State& state) {
  const Photo& p = photo();
  std::vector<std::uint8_t> grey;
  for (auto _ : state) {
    toGrey(p, grey);
    benchmark::DoNotOptimize(grey.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GreyscaleConversion)->Unit(benchmark::kMillisecond);

void BM_BlurScore(benchmark::State& state) {
  const Photo& p = photo();
  for (auto _ : state) benchmark::DoNotOptimize(qk::imgBlur(p.rgba.data(), p.height, p.width, 4, 2));
}
BENCHMARK(BM_BlurScore)->Unit(benchmark::kMillisecond);

void BM_SkewAngle(benchmark::State& state) {
  const Photo& p = photo();
  for (auto _ : state) benchmark::DoNotOptimize(qk::disAdjustAngel(p.rgba.data(), p.height, p.width, 4, 2));
}
BENCHMARK(BM_SkewAngle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
