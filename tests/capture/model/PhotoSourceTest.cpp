/*
 * Tests the photo source model: a photo exists when it has a non-empty local path or address, data
 * even with no bytes, or an image. The shared empty source is one instance whose tried setters for
 * paths, data, image and record id throw and change nothing. Blur type and score differ: they
 * start at zero, can be written even on the empty source, and do not make a photo exist.
 */
#include "capture/model/PhotoSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "capture/model/EmptyPhotoSource.h"
#include "platform/foundation/Exception.h"
#include "platform/uikit/UIImage.h"
#include "CaptureTestSupport.h"

namespace kelvo {
namespace {

TEST(PhotoSource, ExistsWhenItHoldsAPictureOrAPlaceToFindOne) {
  struct Row {
    const char* name;
    std::function<void(PhotoSource&)> fill;
    bool exists;
  };
  const std::vector<Row> rows = {
      {"nothing set", [](PhotoSource&) {}, false},
      {"an empty local path", [](PhotoSource& p) { p.setLocalURL(""); }, false},
      {"an empty address", [](PhotoSource& p) { p.setNetURL(""); }, false},
      {"both empty", [](PhotoSource& p) { p.setLocalURL(""); p.setNetURL(""); }, false},
      {"a local path", [](PhotoSource& p) { p.setLocalURL("/tmp/photo.jpg"); }, true},
      {"an address", [](PhotoSource& p) { p.setNetURL("http://img.example/a.jpg"); }, true},
      // Data that is set counts, even without a byte in it.
      {"empty data", [](PhotoSource& p) { p.setData(Bytes{}); }, true},
      {"an image", [](PhotoSource& p) { p.setImage(UIImage::imageWithCGImage(testing::quarteredBitmap())); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PhotoSource photo;
    row.fill(photo);
    EXPECT_EQ(photo.exists(), row.exists);
    EXPECT_EQ(photo.empty(), !row.exists);
  }
}

TEST(PhotoSource, TheEmptySourceIsOneSharedPhotoThatCannotBeWritten) {
  auto empty = PhotoSource::emptySource();
  // The empty source is a real object, and the same one on every call.
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(PhotoSource::emptySource(), empty);
  EXPECT_FALSE(empty->exists());
  EXPECT_TRUE(empty->empty());

  // Each write is expected to throw before storing anything; the checks after the loop confirm
  // none of the five values stuck.
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"localURL", [&] { empty->setLocalURL("/tmp/photo.jpg"); }},
      {"netURL", [&] { empty->setNetURL("http://img.example/a.jpg"); }},
      {"data", [&] { empty->setData(Bytes{1, 2, 3}); }},
      {"image", [&] { empty->setImage(UIImage::imageWithCGImage(testing::quarteredBitmap())); }},
      {"recordId", [&] { empty->setRecordId("r-1"); }},
  };
  for (const auto& [name, write] : writes) {
    SCOPED_TRACE(name);
    try {
      write();
      ADD_FAILURE() << "expected an exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), "illegal setting value");
      EXPECT_EQ(e.reason(), "empty photo source can't be set value");
    }
  }
  // Whatever was tried, the shared photo still holds nothing.
  EXPECT_FALSE(empty->exists());
  // Data and record id are optional, so an absent value here means never set, not set to empty.
  EXPECT_FALSE(empty->data().has_value());
  EXPECT_EQ(empty->image(), nullptr);
  EXPECT_FALSE(empty->recordId().has_value());
}

TEST(PhotoSource, BlurValuesStartAtZeroAndAreWritableEvenOnTheEmptySource) {
  PhotoSource photo;
  EXPECT_EQ(photo.blurredScore(), 0);
  EXPECT_EQ(photo.blurredType(), 0);
  EXPECT_FALSE(photo.recordId().has_value());

  auto empty = PhotoSource::emptySource();
  EXPECT_NO_THROW(empty->setBlurredType(3));
  // A 13-digit score shows the score is kept as a 64-bit value.
  EXPECT_NO_THROW(empty->setBlurredScore(1234567890123LL));
  EXPECT_EQ(empty->blurredType(), 3);
  EXPECT_EQ(empty->blurredScore(), 1234567890123LL);
  // Numbers alone do not make a photo.
  EXPECT_FALSE(empty->exists());
}

}  // namespace
}  // namespace kelvo
