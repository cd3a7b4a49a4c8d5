// The longest turn of the main run loop while a stored photo-search record
// opens with a reply of 300 and of 17,000 results (about 6 MB): the reply
// comes over loopback, the search handler shows its answer list in a table
// row, and the iteration ends when the first card's page has loaded. The
// time reported is the longest turn (the run loop's own stall record);
// "pages" counts the answer pages made, "to_first_card_ms" the whole
// iteration. The web engine starts (once per process, a few hundred
// milliseconds in one turn) in an untimed first opening, as it has long
// started in the client by the time a photo search shows its answers.
// Target: no turn over 0.1 s per page made. Needs an X server for the web
// engine (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "TemporarySandboxMain.h"
#include "capture/model/PhotoSource.h"
#include "kit/KitRegistration.h"
#include "photosearch/PhotoSearchRegistration.h"
#include "photosearch/result/OCRAnswerDetailContentView.h"
#include "photosearch/result/OCRResultPreviewListController.h"
#include "photosearch/result/OCRResultPreviewListView.h"
#include "photosearch/result/OCRSearchHandler.h"
#include "photosearch/result/PhotoSearchResultRegistration.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopStallRecord.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "support/FixtureServer.h"

namespace kelvo {
namespace {

constexpr const char* kResultsPath = "/mobile/psearch.json";

struct TableDelegate : UITableViewDelegate {};

// A reply of `count` bank questions in the answers list's form.
std::string reply(std::size_t count) {
  Value entries = Value::array();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    entries.push_back({{"type", 0},
                       {"data",
                        {{"id", "b" + n},
                         {"question", "第 " + n + " 题：一个长方形的周长是48厘米，长是宽的3倍，求它的面积。"},
                         {"answers", "108平方厘米"},
                         {"analysis", "设宽为x厘米，则长为3x厘米，2(x+3x)=48，x=6，面积 18×6=108"}}}});
  }
  const Value body{{"result",
                    {{"resultCode", {{"code", 0}}},
                     {"value",
                      {{"result", entries},
                       {"satisfy", false},
                       {"photographRecord", {{"imgUrl", "http://127.0.0.1:1/pic.jpg"}}}}}}}};
  return body.dump();
}

// The result screen's stand-in: a navigation with a screen holding the
// handler's table, as the result screen holds it.
struct ResultScreen {
  ResultScreen() {
    registerKit();
    registerPhotoSearch();
    registerPhotoSearchResultViews();
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    navigation = BaseNavigationViewController::create(std::make_shared<BaseViewController>());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
  }

  // Opens record `recordId` on a fresh screen; answers the handler.
  std::shared_ptr<OCRSearchHandler> open(const std::string& recordId) {
    auto screen = std::make_shared<BaseViewController>();
    navigation->pushViewController(screen, false);
    table = UITableView::create(CGRectMake(0, 100, 320, 400));
    screen->view()->addSubview(table);
    auto handler = OCRSearchHandler::create();
    handler->setHolder(screen);
    handler->setContentTableView(table);
    table->setDataSource(handler);
    table->setDelegate(tableDelegate);
    handler->updateTableViewHeight(400);
    auto photo = std::make_shared<PhotoSource>();
    photo->setRecordId(recordId);
    handler->startGetHistoryAnswersWithPhoto(photo);
    return handler;
  }

  void close() {
    navigation->popToRootViewControllerAnimated(false);
    table = nullptr;
    RunLoop::main().drain();
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<BaseNavigationViewController> navigation;
  std::shared_ptr<UITableView> table;
  std::shared_ptr<TableDelegate> tableDelegate = std::make_shared<TableDelegate>();
};

// The first card's page, once it has loaded.
bool firstCardLoaded(const OCRSearchHandler& handler) {
  const auto controller = handler.scrollController();
  const auto list = controller ? controller->listView() : nullptr;
  if (!list || list->detailViews().empty() || !list->detailViews().front()) return false;
  const auto& page = list->detailViews().front();
  return !page->isLoading() && !page->request().URL.empty();
}

void BM_AnswerListLongestTurn(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  testing::FixtureServer server;
  if (!server.start().ok()) return state.SkipWithError("no loopback server");
  ServerConfig::shared()->setSiteURL(server.baseUrl());
  server.route("GET", kResultsPath, testing::Reply::text(reply(count), "application/json"));
  ResultScreen screen;
  int n = 0;
  {
    auto warm = screen.open("r-warm-" + std::to_string(count));
    if (!RunLoop::main().runUntil([&] { return firstCardLoaded(*warm); }, 120)) {
      return state.SkipWithError("the first card never loaded");
    }
    screen.close();
  }
  double longest = 0, pages = 0, total = 0;
  for (auto _ : state) {
    RunLoop::main().drain();
    RunLoopStallRecord::reset();
    const auto start = std::chrono::steady_clock::now();
    auto handler = screen.open("r-" + std::to_string(++n));
    if (!RunLoop::main().runUntil([&] { return firstCardLoaded(*handler); }, 120)) {
      return state.SkipWithError("the first card never loaded");
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double turn = RunLoopStallRecord::longestSeconds();
    state.SetIterationTime(turn);
    longest = std::max(longest, turn);
    total += took;
    std::size_t made = 0;
    for (const auto& page : handler->scrollController()->listView()->detailViews()) made += page ? 1 : 0;
    pages = static_cast<double>(made);
    state.PauseTiming();
    screen.close();
    state.ResumeTiming();
  }
  state.counters["longest_turn_ms"] = longest * 1000;
  state.counters["pages"] = pages;
  state.counters["longest_turn_per_page_ms"] = pages > 0 ? longest * 1000 / pages : 0;
  state.counters["to_first_card_ms"] = n > 0 ? total * 1000 / n : 0;
  ServerConfig::shared()->setSiteURL(std::nullopt);
}
BENCHMARK(BM_AnswerListLongestTurn)->Arg(300)->Arg(17000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) { return kelvo::bench::runInTemporarySandbox(argc, argv); }
