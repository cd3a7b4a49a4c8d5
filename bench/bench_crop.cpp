// The crop screen's cut on a camera-sized photo (the 1920 × 1080 page of
// tests/fixtures/quality): croppedImage of the photo turned by 0.3 rad with
// the rectangle as the crop view starts it, next to one plain draw of the
// photo into a context of its size. The target is the cut within 3 times
// the draw: compare the times. Run it both ways: as it is, where the
// allocator hands the freed bitmaps' memory back, and with
// GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072, where every bitmap
// lands on fresh pages whose first touch the draws pay for.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "capture/crop/KXImageCropView.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {
namespace {

const std::shared_ptr<UIImage>& photo() {
  static const std::shared_ptr<UIImage> loaded = [] {
    auto image = UIImage::imageWithContentsOfFile(std::string(KELVO_FIXTURES_DIR) + "/quality/photo-1920x1080.jpg");
    if (!image) {
      std::fprintf(stderr, "the 1920 x 1080 fixture photo did not load\n");
      std::exit(1);
    }
    return image;
  }();
  return loaded;
}

void BM_CroppedImageTurned(benchmark::State& state) {
  installManualClock();
  auto view = KXImageCropView::create(CGRectMake(0, 0, 320, 548));
  for (auto _ : state) {
    view->setImage(photo());
    view->rotateImage(0.3);
    auto cut = view->croppedImage();
    if (!cut) {
      state.SkipWithError("nothing was cut");
      break;
    }
    state.counters["cutPixels"] = static_cast<double>(cut->CGImage()->width() * cut->CGImage()->height());
    benchmark::DoNotOptimize(cut);
  }
}
BENCHMARK(BM_CroppedImageTurned)->Unit(benchmark::kMillisecond);

void BM_PlainDraw(benchmark::State& state) {
  const auto& image = photo();
  const CGSize size = image->size();
  for (auto _ : state) {
    UIGraphicsBeginImageContextWithOptions(size, true, image->scale());
    image->drawInRect(CGRectMake(0, 0, size.width, size.height));
    auto drawn = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    benchmark::DoNotOptimize(drawn);
  }
}
BENCHMARK(BM_PlainDraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
