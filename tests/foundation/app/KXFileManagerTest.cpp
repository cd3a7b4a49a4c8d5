#include "foundation/app/KXFileManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"
#include "support/FixtureServer.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string fileText(const std::string& path) {
  auto read = Files::readText(path);
  return read.ok() ? *read : std::string("<unreadable>");
}

// A 2 x 1 PNG: a red pixel and a half-transparent blue one.
std::string pngBytes() {
  Bytes rgba = {255, 0, 0, 255, 0, 0, 255, 128};
  auto image = UIImage::imageWithCGImage(CGImage::create(2, 1, rgba));
  const Bytes png = UIImagePNGRepresentation(image);
  return std::string(png.begin(), png.end());
}

TEST(KXFileManager, StandardFoldersAreTheSandboxOnes) {
  const std::string root = testing::sandboxRoot();
  EXPECT_EQ(KXFileManager::documentsDirectoryPath(), root + "/Documents");
  EXPECT_EQ(KXFileManager::libraryDirectoryPath(), root + "/Library");
  EXPECT_EQ(KXFileManager::cacheDirectoryPath(), root + "/Library/Caches");
  EXPECT_EQ(KXFileManager::tempDirectoryPath(), root + "/tmp");
  EXPECT_TRUE(Files::isDirectory(KXFileManager::cacheDirectoryPath()));
}

TEST(KXFileManager, ExistenceTellsFilesFromFolders) {
  const std::string base = KXFileManager::tempDirectoryPath();
  ASSERT_TRUE(Files::writeAtomically(base + "/plain", std::string("x")).ok());
  ASSERT_TRUE(Files::createDirectory(base + "/folder").ok());
  struct Row {
    const char* name;
    std::string path;
    bool exists, isDirectory;
  };
  const Row rows[] = {
      {"plain file", base + "/plain", true, false},
      {"folder", base + "/folder", true, true},
      {"nothing", base + "/absent", false, false},
  };
  KXFileManager manager;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(manager.isFileExistes(row.path), row.exists);
    EXPECT_EQ(manager.isDirectoryExists(row.path), row.isDirectory);
  }
}

TEST(KXFileManager, DirectoryExistsCreatesOnlyWhenAsked) {
  const std::string base = KXFileManager::tempDirectoryPath();
  ASSERT_TRUE(Files::writeAtomically(base + "/file-in-the-way", std::string("keep me")).ok());
  ASSERT_TRUE(Files::createDirectory(base + "/there").ok());
  struct Row {
    const char* name;
    std::string path;
    bool create;
    bool expected;
    bool folderAfter;
  };
  const Row rows[] = {
      {"existing folder", base + "/there", false, true, true},
      {"missing, not created", base + "/missing", false, false, false},
      {"missing with parents, created", base + "/new/deeper/folder", true, true, true},
      {"a plain file, not created", base + "/file-in-the-way", false, false, false},
      {"a plain file, creation fails", base + "/file-in-the-way", true, false, false},
  };
  KXFileManager manager;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(manager.directoryExistsAtPath(row.path, row.create), row.expected);
    EXPECT_EQ(Files::isDirectory(row.path), row.folderAfter);
  }
  EXPECT_EQ(fileText(base + "/file-in-the-way"), "keep me");
}

TEST(KXFileManager, DeleteReportsWhetherSomethingWasRemoved) {
  const std::string base = KXFileManager::tempDirectoryPath();
  ASSERT_TRUE(Files::writeAtomically(base + "/doomed", std::string("x")).ok());
  ASSERT_TRUE(Files::writeAtomically(base + "/tree/a/b.txt", std::string("y")).ok());
  KXFileManager manager;
  EXPECT_TRUE(manager.deleteFileAtPath(base + "/doomed"));
  EXPECT_FALSE(Files::exists(base + "/doomed"));
  EXPECT_TRUE(manager.deleteFileAtPath(base + "/tree"));
  EXPECT_FALSE(Files::exists(base + "/tree"));
  EXPECT_FALSE(manager.deleteFileAtPath(base + "/never-there"));
}

TEST(KXFileManager, LocalFileGivesTheBytesOrNothing) {
  const std::string path = KXFileManager::tempDirectoryPath() + "/local.bin";
  ASSERT_TRUE(Files::writeAtomically(path, std::string("a\0b", 3)).ok());
  KXFileManager manager;
  auto bytes = manager.localFileAtPath(path);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(text(*bytes), std::string("a\0b", 3));
  EXPECT_FALSE(manager.localFileAtPath(path + ".absent").has_value());
  EXPECT_FALSE(manager.localFileAtPath(KXFileManager::tempDirectoryPath()).has_value()) << "a folder";
}

class KXFileManagerDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start().ok());
    server_.route("GET", "/picture.png", testing::Reply::text(pngBytes(), "image/png"));
    server_.route("GET", "/page.html", testing::Reply::text("<html>not a picture</html>", "text/html"));
    // A download cut short, and one with a pixel byte damaged on the way
    // (the last chunk before the end is the pixels').
    const std::string png = pngBytes();
    server_.route("GET", "/cut.png", testing::Reply::text(png.substr(0, png.size() - 20), "image/png"));
    std::string damaged = png;
    damaged[damaged.size() - 12 - 8] ^= 0x01;
    server_.route("GET", "/damaged.png", testing::Reply::text(damaged, "image/png"));
    server_.route("GET", "/closed", testing::Reply::closed());
    server_.route("GET", "/data.bin",
                  testing::Reply::text(std::string("\x01\x02\x00\x03", 4), "application/octet-stream"));
    // Whatever a failed download must leave alone.
    ASSERT_TRUE(Files::writeAtomically(target_, std::string("earlier")).ok());
  }

  testing::FixtureServer server_;
  const std::string target_ = KXFileManager::documentsDirectoryPath() + "/downloads/target";
  KXFileManager manager_;
};

TEST_F(KXFileManagerDownload, FileDownloadWritesAndReturnsTheBytes) {
  auto bytes = manager_.downloadFileFromUrl(server_.url("/data.bin"), target_);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(text(*bytes), std::string("\x01\x02\x00\x03", 4));
  EXPECT_EQ(fileText(target_), std::string("\x01\x02\x00\x03", 4));
}

TEST_F(KXFileManagerDownload, FailedFileDownloadKeepsWhatWasThere) {
  EXPECT_FALSE(manager_.downloadFileFromUrl(server_.url("/closed"), target_).has_value());
  EXPECT_EQ(fileText(target_), "earlier");
}

// Whether the picture is decoded now (to be shown) or kept for later, only
// a whole picture is written.
TEST_F(KXFileManagerDownload, ImageDownloadWritesOnlyWholePictures) {
  struct Row {
    const char* name;
    const char* path;
    bool picture;
  };
  const Row rows[] = {
      {"non-image bytes", "/page.html", false},
      {"no reply", "/closed", false},
      {"a PNG cut short", "/cut.png", false},
      {"a PNG damaged on the way", "/damaged.png", false},
      {"a PNG", "/picture.png", true},
  };
  for (const bool forLater : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (forLater ? ", kept for later" : ", shown now"));
      ASSERT_TRUE(Files::writeAtomically(target_, std::string("earlier")).ok());
      std::shared_ptr<UIImage> image;
      bool written = false;
      if (forLater) {
        written = manager_.downloadImageForLaterFromUrl(server_.url(row.path), target_);
        image = UIImage::imageWithContentsOfFile(target_);
      } else {
        image = manager_.downloadImageFromUrl(server_.url(row.path), target_);
        written = image != nullptr;
      }
      EXPECT_EQ(written, row.picture);
      if (!row.picture) {
        EXPECT_EQ(fileText(target_), "earlier");
        continue;
      }
      ASSERT_NE(image, nullptr);
      ASSERT_NE(image->CGImage(), nullptr);
      EXPECT_EQ(image->CGImage()->width(), 2u);
      EXPECT_EQ(image->CGImage()->pixelAt(1, 0), (CGPixel{0, 0, 255, 128}));
      EXPECT_EQ(fileText(target_), pngBytes());
    }
  }
}

}  // namespace
}  // namespace kelvo
