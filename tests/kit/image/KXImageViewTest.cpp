// The network image view end to end against the loopback fixture server:
// stale results dropped, data shown without messages, head sizes, item
// icons from the bundle, Documents or the site, hostile icon names, local
// files; and the progress image view's frames.
#include "kit/image/KXImageView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "capture/model/PhotoSource.h"
#include "foundation/app/KXFileManager.h"
#include "foundation/http/HttpCacheManager.h"
#include "kit/image/KXImageViewDelegate.h"
#include "kit/image/KXProgressImageView.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"
#include "support/FixtureServer.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {
namespace kx_image_view_test {

using testing::Reply;

std::shared_ptr<UIImage> solidImage(std::size_t width, std::size_t height) {
  // Every byte is 120, and there are four bytes per pixel.
  return UIImage::imageWithCGImage(CGImage::create(width, height, Bytes(width * height * 4, 120)));
}

// The PNG decodes back to exactly width × height, so tests tell replies apart by their shown size.
Bytes pngOf(std::size_t width, std::size_t height) { return UIImagePNGRepresentation(solidImage(width, height)); }

// The PNG bytes travel as the body with an image/png type. The delay holds the reply back so that
// a later request can overtake it.
Reply pngReply(std::size_t width, std::size_t height, double delay = 0) {
  const Bytes png = pngOf(width, height);
  Reply reply = Reply::text(std::string(png.begin(), png.end()), "image/png");
  reply.delaySeconds = delay;
  return reply;
}

// One recorder serves every load in a test, so tests compare its counts against values taken
// before a load.
struct Recorder : KXImageViewDelegate {
  int finished = 0;
  int failed = 0;
  std::vector<float> progress;
  void kxImageViewDidLoadImageFinished(KXImageView&) override { ++finished; }
  void kxImageViewDidLoadImageFailed(KXImageView&) override { ++failed; }
  void kxImageViewDidLoadImageScheduled(KXImageView&, float value) override { progress.push_back(value); }
};

class KXImageViewOverLoopback : public ::testing::Test {
 protected:
  KXImageViewOverLoopback() {
    // Pointing the site URL at the server makes site-relative icon addresses resolve to it.
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    view->setDelegate(recorder);
    // The cache loads its index behind the first request; one not loaded
    // yet answers after a wait that can outlast a short test.
    EXPECT_TRUE(HttpCacheManager::sharedManager()->waitUntilReadyForTesting(20));
  }
  // Clears the site URL so later tests do not reach this stopped server.
  ~KXImageViewOverLoopback() override { ServerConfig::shared()->setSiteURL(std::nullopt); }

  // Returns whether done held before the 20 s limit.
  bool runUntil(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 20); }
  // Lets queued decodes and hand-backs finish.
  void settle() {
    // Twenty spins of 0.01 s, each with a condition that never holds, give roughly 0.2 s of
    // main-loop work.
    for (int i = 0; i < 20; ++i) RunLoop::main().runUntil([] { return false; }, 0.01);
  }
  // Returns a zero size when nothing is shown, which the row tables use to mean "no picture".
  CGSize shownSize() const { return view->image() ? view->image()->size() : CGSizeZero; }

  testing::FixtureServer server;
  std::shared_ptr<KXImageView> view = KXImageView::create(CGRectMake(0, 0, 64, 64));
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(KXImageViewOverLoopback, ALaterPictureWinsOverAnEarlierOneStillOnItsWay) {
  // A waits 0.5 s and B answers at once, so B arrives first.
  server.route("GET", "/a.jpg", pngReply(3, 3, 0.5));
  server.route("GET", "/b.jpg", pngReply(5, 5));
  const auto placeholder = solidImage(1, 1);
  view->loadImageFromURL(server.url("/a.jpg"), placeholder, false);
  // The second load supersedes the first before either one has answered.
  view->loadImageFromURL(server.url("/b.jpg"), placeholder, false);
  EXPECT_EQ(view->image(), placeholder);
  // The first finished call comes from B.
  ASSERT_TRUE(runUntil([&] { return recorder->finished >= 1; }));
  EXPECT_EQ(shownSize(), CGSizeMake(5, 5));
  // A's reply comes late and is never shown: once every transfer has ended
  // (A's answered or called off), B still shows.
  EXPECT_TRUE(testing::settleNetwork());
  settle();
  EXPECT_EQ(shownSize(), CGSizeMake(5, 5));
  EXPECT_EQ(view->imageURL(), server.url("/b.jpg"));
}

TEST_F(KXImageViewOverLoopback, DataWithoutAddressShowsWithoutMessagesAndFailuresAreReported) {
  auto source = std::make_shared<PhotoSource>();
  source->setData(pngOf(4, 2));
  // The data comes with no address and no placeholder.
  view->loadImageWithPhotoSource(source, nullptr, false);
  ASSERT_TRUE(runUntil([&] { return view->image() != nullptr; }));
  EXPECT_EQ(shownSize(), CGSizeMake(4, 2));
  settle();
  // A picture shown from plain data sends neither finished nor failed.
  EXPECT_EQ(recorder->finished + recorder->failed, 0);

  server.route("GET", "/missing.jpg", Reply::text("no", "text/plain", 404));
  const auto placeholder = solidImage(1, 1);
  view->loadImageFromURL(server.url("/missing.jpg"), placeholder, true);
  // The 404 is reported exactly once, and the placeholder stays.
  ASSERT_TRUE(runUntil([&] { return recorder->failed == 1; }));
  EXPECT_EQ(view->image(), placeholder);
}

// Any completed transfer counts as finished, even an empty or undecodable body, and failed stays
// at zero.
TEST_F(KXImageViewOverLoopback, ACompletedDownloadSendsFinishedWhetherOrNotItShows) {
  struct Row {
    const char* name;
    Reply reply;
    CGSize shown;  // zero: the placeholder stays
  };
  const Row rows[] = {
      {"a picture", pngReply(6, 3), CGSizeMake(6, 3)},
      {"no data at all", Reply::text("", "image/png"), CGSizeZero},
      {"bytes that are no picture", Reply::text("not a picture", "image/png"), CGSizeZero},
  };
  int path = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets its own path, so the routes never collide.
    const std::string address = "/p" + std::to_string(++path) + ".png";
    server.route("GET", address, row.reply);
    // Each row then waits for exactly one more finished call.
    const int finishedBefore = recorder->finished;
    const auto placeholder = solidImage(1, 1);
    view->loadImageFromURL(server.url(address), placeholder, false);
    ASSERT_TRUE(runUntil([&] { return recorder->finished == finishedBefore + 1; }));
    EXPECT_EQ(recorder->failed, 0);
    // A positive width marks the rows that expect a picture rather than the placeholder.
    if (row.shown.width > 0) {
      EXPECT_EQ(shownSize(), row.shown);
    } else {
      EXPECT_EQ(view->image(), placeholder);
    }
  }
}

TEST_F(KXImageViewOverLoopback, APhotoWithALocalFileShowsThatFile) {
  const std::string path = KXFileManager::documentsDirectoryPath() + "/local.png";
  // The file goes under Documents, where the photo source's local URL points.
  ASSERT_TRUE(Files::writeAtomically(path, pngOf(6, 3)).ok());
  auto source = std::make_shared<PhotoSource>();
  source->setLocalURL(path);
  source->setNetURL(server.url("/never.jpg"));
  view->loadImageWithPhotoSource(source, nullptr, false);
  ASSERT_TRUE(runUntil([&] { return view->image() != nullptr; }));
  EXPECT_EQ(shownSize(), CGSizeMake(6, 3));
  // When the local file exists, the network address is never requested.
  EXPECT_TRUE(server.requestsTo("/never.jpg").empty());
}

TEST_F(KXImageViewOverLoopback, HeadPicturesAskForTheirSizeVariant) {
  struct Row {
    const char* name;
    std::string url;
    int sizeType;
    std::optional<std::string> loaded;
  };
  // A size type of -1 picks the _3 variant, 2 picks _2, 0 keeps the address as given, and an empty
  // address loads nothing.
  const Row rows[] = {
      {"smallest by default", "http://h/u/a.jpg", -1, "http://h/u/a_3.jpg"},
      {"a chosen size", "http://h/u/a.jpg", 2, "http://h/u/a_2.jpg"},
      {"unchanged", "http://h/u/a.jpg", 0, "http://h/u/a.jpg"},
      {"empty loads nothing", "", -1, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto head = KXImageView::create(CGRectMake(0, 0, 40, 40));
    head->setUserHeadWithUrl(row.url, row.sizeType);
    EXPECT_EQ(head->imageURL(), row.loaded);
    // Right after the call, every row shows the default head picture.
    EXPECT_EQ(head->image(), UIImage::imageNamed(KXImageView::kDefaultHead));
  }
}

TEST_F(KXImageViewOverLoopback, ItemIconsComeFromTheBundleThenDocumentsThenTheSiteOnce) {
  view->setItemImageWithImageName("button_store_dialog_left_down");
  // The bundle image is set at once, without running the loop.
  ASSERT_TRUE(view->image());
  EXPECT_EQ(view->image(), UIImage::imageNamed("button_store_dialog_left_down"));

  const std::string folder = KXFileManager::documentsDirectoryPath() + "/item/icon";
  // The icon folder must exist before the stored icon can be written into it.
  ASSERT_TRUE(KXFileManager::defaultManager()->directoryExistsAtPath(folder, true));
  ASSERT_TRUE(Files::writeAtomically(folder + "/stored.png", pngOf(7, 7)).ok());
  view->setItemImageWithImageName("stored");
  // The stored file is shown asynchronously, so the test waits for its 7×7 size.
  ASSERT_TRUE(runUntil([&] { return shownSize() == CGSizeMake(7, 7); }));

  // The space in the name is percent-encoded in the request path.
  server.route("GET", "/mobile/i/item/icon/card%201.png", pngReply(9, 9));
  view->setItemImageWithImageName("card 1");
  ASSERT_TRUE(runUntil([&] { return shownSize() == CGSizeMake(9, 9); }));
  // The download is saved under the unencoded name.
  EXPECT_TRUE(Files::exists(folder + "/card 1.png"));
  auto again = KXImageView::create(CGRectMake(0, 0, 10, 10));
  again->setItemImageWithImageName("card 1");
  ASSERT_TRUE(runUntil([&] { return again->image() != nullptr; }));
  // The second view finds the saved file, so the site is asked only once.
  EXPECT_EQ(server.requestsTo("/mobile/i/item/icon/card%201.png").size(), 1u);
}

TEST_F(KXImageViewOverLoopback, HostileIconNamesWriteAndRequestNothing) {
  // Every path answers, so any request that was made would be recorded.
  server.routePrefix("GET", "/", pngReply(2, 2));
  const auto placeholder = solidImage(1, 1);
  // The names include parent steps, absolute paths, a backslash, an empty name and a slash.
  for (const std::string name : {"../../escape", "/etc/passwd", "a\\b", "", "..", "x/y"}) {
    SCOPED_TRACE(name);
    view->setItemImageWithImageName(name, placeholder);
    EXPECT_EQ(view->image(), placeholder);
  }
  settle();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(Files::exists(KXFileManager::documentsDirectoryPath() + "/escape.png"));
  // Not even the icon folder is created.
  EXPECT_FALSE(Files::exists(KXFileManager::documentsDirectoryPath() + "/item/icon"));
}

TEST_F(KXImageViewOverLoopback, ALateIconDoesNotReplaceWhatTheViewWasGivenSince) {
  // The icon reply waits 0.3 s, leaving room to give the view something else first.
  server.route("GET", "/mobile/i/item/icon/slow.png", pngReply(9, 9, 0.3));
  server.route("GET", "/other.png", pngReply(4, 4));
  const auto picture = solidImage(3, 3);
  const std::string iconFile = KXFileManager::documentsDirectoryPath() + "/item/icon/slow.png";
  struct Row {
    const char* name;
    std::function<void(KXImageView&)> give;
    CGSize shown;
  };
  // Whatever the view is given after the icon request wins over the icon. Only when it is given
  // nothing does the 9×9 icon show.
  const Row rows[] = {
      {"a photo source's picture",
       [&](KXImageView& v) {
         auto source = std::make_shared<PhotoSource>();
         source->setImage(picture);
         v.loadImageWithPhotoSource(source, nullptr, false);
       },
       {3, 3}},
      {"a picture set directly", [&](KXImageView& v) { v.setImage(picture); }, {3, 3}},
      {"another address", [&](KXImageView& v) { v.loadImageFromURL(server.url("/other.png")); }, {4, 4}},
      {"nothing: the icon lands", [](KXImageView&) {}, {9, 9}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto icon = KXImageView::create(CGRectMake(0, 0, 10, 10));
    const std::size_t before = server.requestsTo("/mobile/i/item/icon/slow.png").size();
    icon->setItemImageWithImageName("slow");
    row.give(*icon);
    ASSERT_TRUE(runUntil([&] { return server.requestsTo("/mobile/i/item/icon/slow.png").size() == before + 1; }));
    // The icon is stored before it is handed to the view on the main queue.
    ASSERT_TRUE(runUntil([&] { return Files::exists(iconFile); }));
    // The result is ignored: this wait only gives the expected picture time to appear, and the
    // checks after settle decide.
    runUntil([&] { return icon->image() && icon->image()->size() == row.shown; });
    settle();
    ASSERT_TRUE(icon->image());
    EXPECT_EQ(icon->image()->size(), row.shown);
    // The file is kept for the next time; the next icon must download again.
    (void)Files::remove(iconFile);
  }
}

// Non-empty text puts the container 10 below the text's bottom (20 + 50 + 10 = 80). Empty text
// puts it at the text's top (20). A supplement is always 5 below the text's top (25) and clips.
TEST(KXImageViewLayout, CellPicturesStandBelowTheirTextAndHeadsBesideTheirNeighbour) {
  struct Row {
    const char* name;
    void (KXImageView::*place)(const std::shared_ptr<UIView>&, const std::shared_ptr<UIView>&);
    CGRect text;
    CGFloat containerY;
    bool clips;
  };
  const Row rows[] = {
      {"question below its text", &KXImageView::setQuestionImage, CGRectMake(10, 20, 200, 50), 80, false},
      {"question at the top of an empty text", &KXImageView::setQuestionImage, CGRectMake(10, 20, 200, 0), 20, false},
      {"answer below its text", &KXImageView::setAnswerImage, CGRectMake(10, 20, 200, 50), 80, false},
      {"supplement always 5 below", &KXImageView::setSupplyImage, CGRectMake(10, 20, 200, 0), 25, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto picture = KXImageView::create(CGRectMake(3, 4, 100, 30));
    auto container = UIView::create(CGRectMake(15, 300, 120, 90));
    auto text = UIView::create(row.text);
    ((*picture).*row.place)(container, text);
    // The picture keeps its origin and becomes 64×64.
    EXPECT_EQ(picture->frame(), CGRectMake(3, 4, 64, 64));
    // The container keeps its x and also becomes 64×64.
    EXPECT_EQ(container->frame(), CGRectMake(15, row.containerY, 64, 64));
    EXPECT_EQ(picture->contentMode(), UIViewContentMode::ScaleAspectFill);
    EXPECT_EQ(picture->clipsToBounds(), row.clips);
  }
  auto head = KXImageView::create(CGRectMake(0, 12, 30, 30));
  auto neighbour = UIView::create(CGRectMake(200, 0, 50, 50));
  head->setUserIconWithRightView(neighbour, 7);
  // The head keeps its y and size and ends left of the neighbour, at x 165.
  EXPECT_EQ(head->frame(), CGRectMake(165, 12, 30, 30));
  EXPECT_EQ(head->contentMode(), UIViewContentMode::ScaleAspectFit);
}

// The table matches taking the whole part of progress times four, capped at the last frame. For
// example, 0.5 gives 2, 0.99 gives 3.96 and so 3, and 1 gives 4, capped to 3. The stored progress
// is clamped to the range 0 to 1.
TEST(KXProgressImageView, ShowsTheFrameOfItsClampedProgress) {
  auto view = KXProgressImageView::create();
  std::vector<std::shared_ptr<UIImage>> frames;
  // The frames are separate objects, so pointer equality shows which frame is displayed.
  for (int i = 0; i < 4; ++i) frames.push_back(solidImage(1, 1));
  view->setProgressImages(frames);
  struct Row {
    float progress;
    std::size_t frame;
    float stored;
  };
  const Row rows[] = {{0, 0, 0}, {0.2f, 0, 0.2f}, {0.5f, 2, 0.5f}, {0.99f, 3, 0.99f}, {1, 3, 1}, {1.7f, 3, 1},
                      {-2, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.progress);
    view->setProgress(row.progress);
    EXPECT_EQ(view->image(), frames[row.frame]);
    EXPECT_EQ(view->progress(), row.stored);
  }
}

}  // namespace kx_image_view_test
}  // namespace
}  // namespace kelvo
