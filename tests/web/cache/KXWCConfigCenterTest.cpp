/*
 * Checks how the shared config center derives its folders from the configured root: the default
 * root, the cache and temp paths it answers for an address, when it creates folders, and what it
 * answers for addresses that give no path. Each test replaces the config source on the one shared
 * center before asking it anything.
 */
#include "web/cache/KXWCConfigCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "web/cache/KXWebLocalCacheConfig.h"

namespace kelvo {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Sets the root on the shared center, replacing any earlier test's root; the pointer returned is
// that same shared center.
std::shared_ptr<KXWCConfigCenter> centerWithRoot(const std::string& root) {
  auto config = std::make_shared<KXWebLocalCacheConfig>();
  config->setLocalCachePath(root);
  auto center = KXWCConfigCenter::shareCenter();
  center->setConfigSource(config);
  return center;
}

TEST(KXWCConfigCenter, DefaultRootIsKXWCInDocuments) {
  auto center = KXWCConfigCenter::shareCenter();
  center->setConfigSource(std::make_shared<KXWebLocalCacheConfig>());
  const std::string root = Sandbox::documentsPath() + "/KXWC";
  // Asking for the database path creates its folder but never the database file itself.
  EXPECT_EQ(center->databasePath(), root + "/db/wc.sqlite3");
  EXPECT_TRUE(Files::isDirectory(root + "/db"));
  EXPECT_FALSE(Files::exists(root + "/db/wc.sqlite3"));
  EXPECT_EQ(center->cachePath(), root + "/cache");
  EXPECT_EQ(center->tempPath(), root + "/temp");
  EXPECT_TRUE(Files::isDirectory(root + "/cache"));
  EXPECT_TRUE(Files::isDirectory(root + "/temp"));
}

TEST(KXWCConfigCenter, FileOfAnAddressCreatesItsFoldersOnlyWhenAsked) {
  const std::string root = Sandbox::tmpPath() + "/wc";
  auto center = centerWithRoot(root);

  // With false no folder is made; the query stays part of the file name.
  EXPECT_EQ(center->cachePathFromURL("http://pages.example.test/a/b.js?x=1", false),
            root + "/cache/pages.example.test/a/b.js?x=1");
  EXPECT_FALSE(Files::exists(root + "/cache/pages.example.test"));

  // With true only the parent folders are made; https is stripped just like http.
  EXPECT_EQ(center->tempPathFromURL("https://pages.example.test/a/b.js", true), root + "/temp/pages.example.test/a/b.js");
  EXPECT_TRUE(Files::isDirectory(root + "/temp/pages.example.test/a"));
  EXPECT_FALSE(Files::exists(root + "/temp/pages.example.test/a/b.js")) << "only the folders are made";
}

TEST(KXWCConfigCenter, AddressWithoutPathHasNoFileAndMakesNoFolder) {
  const std::string root = Sandbox::tmpPath() + "/inner/wc";
  auto center = centerWithRoot(root);
  // Empty, scheme-only and ".."-climbing addresses all give no path, even when folder creation is
  // requested, and nothing appears outside the root.
  for (const std::string url : {"", "http://", "http://x/../../../outside/a.js", "http://x/../../a.js?y=1"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(center->cachePathFromURL(url, true), std::nullopt);
    EXPECT_EQ(center->tempPathFromURL(url, true), std::nullopt);
  }
  EXPECT_FALSE(Files::exists(Sandbox::tmpPath() + "/inner/outside"));
  EXPECT_FALSE(Files::exists(Sandbox::tmpPath() + "/outside"));
}

TEST(KXWCConfigCenter, FolderThatCannotBeMadeIsLoggedAndThePathStillAnswered) {
  const std::string root = Sandbox::tmpPath() + "/wc";
  auto center = centerWithRoot(root);
  // A plain file takes the host folder's name, so making that folder must fail.
  ASSERT_TRUE(Files::writeAtomically(center->cachePath() + "/pages.example.test", std::string("a file, not a folder")));

  CaptureStderr();
  auto path = center->cachePathFromURL("http://pages.example.test/a.js", true);
  const std::string log = GetCapturedStderr();
  EXPECT_EQ(path, root + "/cache/pages.example.test/a.js");
  // Only the start of the log line, which names the folder, is checked; the reason that follows is
  // not.
  EXPECT_NE(log.find("KXWebLocalCache Error: 创建目录 “" + root + "/cache/pages.example.test” 失败，"), std::string::npos)
      << log;
}

}  // namespace
}  // namespace kelvo
