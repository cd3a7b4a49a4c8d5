// Each domain of the demo service adds its routes to the server with one
// function, in a source file of its own. Called once by the demo service
// before the routes serve; the handlers keep the store and the context,
// which outlive the server's serving, and run on the server's threads.
#pragma once

#include <cstdint>

#include <string>
#include <string_view>
#include <type_traits>

#include "DemoContext.h"
#include "DemoStore.h"
#include "support/FixtureServer.h"

namespace kelvo::demo {

// The loopback server's names every domain's routes are written with.
using testing::FixtureServer;
using testing::RecordedRequest;
using testing::Reply;

// Where posted files are served from (the answers' routes keep them).
inline constexpr const char* kUploadsPath = "/demo/uploads/";

// The content type the demo serves a file of `name` with, by its
// extension (".jpg", ".png", ".mp3"); empty for any other.
std::string servedContentType(std::string_view name);

// The reply of a route that may write to a HEAD: 405 with "Allow" naming
// `allowed` (the methods the route takes), the handler never run.
testing::Reply headRefused(const std::string& allowed);

// Routes `method` (FixtureServer::kAnyMethod: every method) of `path` to
// `handle(store, context, request)`. A HEAD asks for a reply's headers and
// must change nothing, yet the service writes on a GET: so a route over a
// `const` store, which can only read, answers a HEAD as its GET without the
// body, and a route that may write refuses it (headRefused()) unrun.
template <typename Store, typename Handle>
void routeTo(testing::FixtureServer& server, const char* method, const char* path, Store& store,
             const DemoContext& context, Handle handle) {
  if constexpr (std::is_const_v<Store>) {
    server.route(method, path, [&store, &context, handle](const testing::RecordedRequest& request) {
      return handle(store, context, request);
    });
  } else {
    const std::string allowed =
        std::string_view(method) == testing::FixtureServer::kAnyMethod ? "GET, POST" : std::string(method);
    server.route(method, path, [&store, &context, handle, allowed](const testing::RecordedRequest& request) {
      if (request.method == "HEAD") return headRefused(allowed);
      return handle(store, context, request);
    });
  }
}

// The same for every method of `path`, with a plain function of the
// domain's source file.
template <typename Store>
void routeTo(testing::FixtureServer& server, const char* path, Store& store, const DemoContext& context,
             testing::Reply (*handle)(Store&, const DemoContext&, const testing::RecordedRequest&)) {
  routeTo<Store>(server, testing::FixtureServer::kAnyMethod, path, store, context, handle);
}

// Questions: asking, the hall, a question's detail, my questions and
// another user's, supplements, adoption, deletion, the teacher's answers.
void addQuestionRoutes(testing::FixtureServer& server, DemoStore& store, const DemoContext& context);
// Searching by words over the asked questions and the question bank; a bank
// question by its id and the error reports on it.
void addSearchRoutes(testing::FixtureServer& server, DemoStore& store, const DemoContext& context);
// Answers to questions and the discussions of each answer.
void addAnswerRoutes(testing::FixtureServer& server, DemoStore& store, const DemoContext& context);
// The community: boards, topics, floors, one's own and friends' topics, the
// community banner.
void addCommunityRoutes(testing::FixtureServer& server, DemoStore& store, const DemoContext& context);
// The daily feed: articles by day and by category, each article's details
// and page, praise and spit counts, comments.
void addDailyRoutes(testing::FixtureServer& server, DemoStore& store, const DemoContext& context);
// When a starting article `minutesAgo` minutes before `nowMillis` was
// published: then, unless that falls on an earlier day in China's time than
// the whole days in `minutesAgo` name (early in the morning), in which case
// within the first moments of the day they name, the older the earlier. So the
// feed groups the starting articles into the same days at every hour.
std::int64_t startingArticleTime(double minutesAgo, std::int64_t nowMillis);
// The message box: each module's messages, unread counts, read marks.
void addMessageRoutes(testing::FixtureServer& server, DemoStore& store, const DemoContext& context);
// The store and the bag: goods, item details, purchases, the chat bubble in
// use, the store page's goods.
void addStoreRoutes(testing::FixtureServer& server, DemoStore& store, const DemoContext& context);
// Accounts: login, the user's details and balances, registration by phone,
// the Weibo binding, the expert information.
void addUserRoutes(testing::FixtureServer& server, DemoStore& store, const DemoContext& context);
// Bank questions collected from the photo search's answers.
void addMarkRoutes(testing::FixtureServer& server, DemoStore& store, const DemoContext& context);
// The photo search's records: made for a photo, their result messages
// polled, closed, and a logged-out search's bound to the user.
void addPhotoRecordRoutes(testing::FixtureServer& server, DemoStore& store, const DemoContext& context);
// The phone binding page and the home page's activity notice.
void addPageRoutes(testing::FixtureServer& server, DemoStore& store, const DemoContext& context);
// The pictures of the demo folder `demoDir` (in the sizes the client asks
// for) and the drawn ones of `drawnArtDir` (NAME.png, under "/demo/art/"),
// and the item pictures of the goods and owned items of `store`. Files are
// read when asked for; a folder that is missing adds nothing.
void addPictureRoutes(testing::FixtureServer& server, const DemoStore& store, const std::string& demoDir,
                      const std::string& drawnArtDir);

}  // namespace kelvo::demo
