/*
 * Provides the shared work of the photo-search result handlers: it turns answer entries into
 * complete HTML pages from the bundle's template, builds the table's single answers row around the
 * preview list, and adopts an answer through the answers service. answersCell creates the preview
 * list controller on its first call with a live holder, sizes it, and puts its view in the adopted
 * or the open cell according to isAdopted_. A successful adoption sets isAdopted_ and reloads the
 * table, so the next answersCell call builds the adopted cell. The protected fields
 * answersContentArr_, systemQuestions_, currentTabIndex_ and cellHeight_ are read here and are not
 * set in this file.
 */
#include "photosearch/result/OCRSearchDataSourceAndHandler.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <mutex>

#include "capture/model/PhotoSource.h"
#include "foundation/data/CollectionExtension.h"
#include "photosearch/result/OCRResultPreviewListController.h"
#include "photosearch/result/OCRResultPreviewListControllerDelegate.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "qa/service/OCRAboutAnswersService.h"
#include "photosearch/ask/QuestionViewController.h"
#include "photosearch/result/KXTabTipView.h"
#include "photosearch/result/OCRAnswersCell.h"
#include "photosearch/result/OCRHistoryAnswersCell.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/SystemQuestion.h"
#include "qa/model/UserQuestion.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "web/screen/WapBrowserViewController.h"

namespace kelvo {
namespace {

// The template of the main bundle, read once per bundle folder (a bundle's
// files never change under it) and shared, never copied: the pages of a
// reply are made without a file look-up. Null while it is missing or
// unreadable, looked for again on the next call.
std::shared_ptr<const std::string> templateText() {
  // These statics are shared by every call and every handler; the mutex guards both root and text.
  static std::mutex mutex;
  static std::string root;
  static std::shared_ptr<const std::string> text;
  const auto bundle = Bundle::mainBundle();
  std::lock_guard<std::mutex> lock(mutex);
  // The cached text is used only if it was read from the bundle folder in use now.
  if (text && root == bundle->bundlePath()) return text;
  // Clearing first means a failed look-up returns null and is retried on the next call.
  text = nullptr;
  const std::string path =
      bundle->pathForResource(OCRSearchDataSourceAndHandler::kTemplateName, OCRSearchDataSourceAndHandler::kTemplateType);
  if (path.empty()) {
    std::fprintf(stderr, "kelvo: the answer page template is missing from the bundle\n");
  } else if (auto read = Files::readText(path)) {
    // The folder is recorded only when a read succeeds, so it always matches the cached text.
    root = bundle->bundlePath();
    text = std::make_shared<const std::string>(std::move(*read));
  } else {
    std::fprintf(stderr, "kelvo: the answer page template cannot be read: %s\n", path.c_str());
  }
  return text;
}

constexpr std::string_view kScriptHead = "var _OCRAnswerContent = ";

// The script text of `entry`, appended to `out`: its JSON goes straight into
// the page, written once.
void appendAnswerScript(const Value& entry, std::string& out) {
  out += kScriptHead;
  const std::size_t start = out.size();
  CollectionExtension::ScriptJsonSink sink(out);
  // The entry is wrapped as {"value": entry}; if writing fails, the partial JSON is cut back and
  // replaced by "{}", so the page still gets the complete statement "var _OCRAnswerContent = {};".
  if (!CollectionExtension::writeJsonString(Value{{"value", entry}}, sink)) {
    out.resize(start);
    out += "{}";
  }
  out += ';';
}

}  // namespace

OCRSearchDataSourceAndHandler::OCRSearchDataSourceAndHandler() = default;
OCRSearchDataSourceAndHandler::~OCRSearchDataSourceAndHandler() = default;

void OCRSearchDataSourceAndHandler::startGetAnswersWithPhoto(const std::shared_ptr<PhotoSource>&) {}
void OCRSearchDataSourceAndHandler::updateTableViewHeight(double) {}

std::string OCRSearchDataSourceAndHandler::answerScript(const Value& entry) {
  std::string script;
  appendAnswerScript(entry, script);
  return script;
}

std::vector<std::string> OCRSearchDataSourceAndHandler::htmlStringWithDatas(const Value& entries) {
  std::vector<std::string> pages;
  // Input that is not an array, or is an empty array, yields no pages.
  if (!entries.is_array() || entries.empty()) return pages;
  const auto shared = templateText();
  if (!shared || shared->empty()) return pages;
  const std::string& page = *shared;
  const std::string_view placeholder = kPlaceholder;
  pages.reserve(entries.size());
  for (const auto& entry : entries) {
    std::string out;
    // The extra 2048 bytes leave room for the script, so most pages need no reallocation.
    out.reserve(page.size() + 2048);
    std::size_t from = 0;
    // The script is written at the first placeholder and copied to the others.
    std::size_t scriptAt = std::string::npos, scriptLength = 0;
    // Example: template "A${replace_json_obj}B${replace_json_obj}C" (placeholder 19 characters):
    // "A" and then the script are written, from moves to 20, then "B" and a copy of the script,
    // and finally "C".
    for (auto at = page.find(placeholder); at != std::string::npos; at = page.find(placeholder, from)) {
      out.append(page, from, at - from);
      if (scriptAt == std::string::npos) {
        scriptAt = out.size();
        appendAnswerScript(entry, out);
        scriptLength = out.size() - scriptAt;
      } else {
        // Reserving the copy and the remaining template at once lets the buffer grow at most once
        // before the script is copied out of itself.
        out.reserve(out.size() + scriptLength + (page.size() - at));
        out.append(out, scriptAt, scriptLength);
      }
      from = at + placeholder.size();
    }
    // The tail after the last placeholder; a template with no placeholder is copied unchanged.
    out.append(page, from, std::string::npos);
    pages.push_back(std::move(out));
  }
  return pages;
}

std::int64_t OCRSearchDataSourceAndHandler::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) { return 1; }

std::pair<std::optional<std::string>, std::int64_t> OCRSearchDataSourceAndHandler::questionIdAndType(
    const std::shared_ptr<KVCObject>& model) {
  if (auto bank = std::dynamic_pointer_cast<SystemQuestion>(model)) return {bank->questionId, 0};
  if (auto user = std::dynamic_pointer_cast<UserQuestion>(model)) return {user->questionId, 1};
  return {std::nullopt, 0};
}

std::shared_ptr<UITableViewCell> OCRSearchDataSourceAndHandler::cellNamed(UITableView& tableView,
                                                                          const std::string& nibName) {
  // The nib name doubles as the reuse identifier; a fresh cell is the nib's first object, or null
  // if that is not a cell.
  if (auto reused = tableView.dequeueReusableCellWithIdentifier(nibName)) return reused;
  auto objects = loadNibNamed(nibName, nullptr);
  return objects.empty() ? nullptr : std::dynamic_pointer_cast<UITableViewCell>(objects.front());
}

void OCRSearchDataSourceAndHandler::update() {
  auto table = contentTableView();
  if (table && table->dataSource() && table->delegate()) table->reloadData();
}

void OCRSearchDataSourceAndHandler::popHolder() {
  auto screen = holder();
  if (auto nav = screen ? screen->navigationController() : nullptr) nav->popViewControllerAnimated(true);
}

void OCRSearchDataSourceAndHandler::logEvent(const char* event) const {
  // The event name is passed both as the event and as its label.
  KXUMSAgent::getInstance()->logEvent(event, event);
}

void OCRSearchDataSourceAndHandler::adoptAnswers() {
  auto loading = KXLoadingView::initWithTitle(kAdoptingTitle);
  loading->show();
  const auto at = static_cast<std::size_t>(currentTabIndex_);
  // A tab index beyond the models (a negative one too, since it becomes huge once cast) gives a
  // null model, so the request carries id "" and type 0.
  const auto model = at < systemQuestions_.size() ? systemQuestions_[at] : nullptr;
  const auto [questionId, type] = questionIdAndType(model);
  // The callback holds the handler and the loading view, so both stay alive until the reply
  // arrives.
  auto me = shared_from_this();
  OCRAboutAnswersService::getInstance()->adoptAnswersWithRecordId(
      adoptingRecordId(), questionId.value_or(""), type, kSatisfy, me,
      [me, loading](const std::shared_ptr<ServiceResultObject>& result) {
        loading->dismiss();
        // Only a present result with code 0 counts as adopted; a null result alerts like any
        // failure.
        if (result && result->code == 0) {
          me->afterAdopted();
        } else {
          KXAlertView::initWithTitle("", kAdoptFailedMessage, kAdoptFailedButton)->show();
        }
      });
}

void OCRSearchDataSourceAndHandler::showQuestionImage(const std::string& url) {
  // Nothing is shown unless the holder implements OCRResultHolder.
  if (auto screen = std::dynamic_pointer_cast<OCRResultHolder>(holder())) screen->loadQuestionImageWithUrl(url);
}

void OCRSearchDataSourceAndHandler::afterAdopted() {
  logEvent("5102");
  // The flag must be set before update, so the reload builds the adopted cell without buttons.
  isAdopted_ = true;
  if (auto screen = std::dynamic_pointer_cast<BaseViewController>(holder())) screen->setSwipingReturnEnabled(true);
  update();
}

void OCRSearchDataSourceAndHandler::browserTakePhotoTutorial() {
  auto screen = holder();
  auto nav = screen ? screen->navigationController() : nullptr;
  if (!nav) return;
  auto browser = std::make_shared<WapBrowserViewController>(
      ServerConfig::shared()->siteURL() + "/" + kTutorialPath, kTutorialTitle);
  nav->pushViewController(browser, true);
}

void OCRSearchDataSourceAndHandler::replaceWithAskScreen() {
  auto screen = holder();
  // The fade-in push needs a BaseNavigationViewController; without one, the ask screen is made but
  // never shown.
  auto nav = std::dynamic_pointer_cast<BaseNavigationViewController>(screen ? screen->navigationController() : nullptr);
  auto ask = std::make_shared<QuestionViewController>();
  auto photo = std::make_shared<PhotoSource>();
  // Pictures never change once made: the new photo shares it.
  if (source_) photo->setImage(source_->image());
  ask->setQuestionImage(photo);
  if (nav) nav->pushViewControllerFadeIn(ask, true);
}

std::shared_ptr<UITableViewCell> OCRSearchDataSourceAndHandler::answersCell(UITableView& tableView, bool adoptedList,
                                                                            bool moveIndicator) {
  auto screen = holder();
  // The list is made once; adoptedList and the contents only matter on this first call, and
  // nothing is made while the holder is gone.
  if (!scrollController_ && screen) {
    scrollController_ = OCRResultPreviewListController::initWithParentController(screen, adoptedList);
    // The handler becomes the list's delegate only if its concrete type implements
    // OCRResultPreviewListControllerDelegate; otherwise the delegate is null.
    scrollController_->setDelegate(std::dynamic_pointer_cast<OCRResultPreviewListControllerDelegate>(shared_from_this()));
    scrollController_->setContents(htmlStringWithDatas(answersContentArr_));
    scrollController_->setAllResults(systemQuestions_);
  }
  const double width = UIScreen::mainScreen()->bounds().size.width;
  std::shared_ptr<UITableViewCell> cell;
  // The list lays its pages out when its view loads: the frame comes first.
  if (scrollController_) {
    // For example, with cellHeight_ 400 the list is 400 − 27 − 70 = 303 tall in the open cell and
    // 373 in the adopted one.
    const double below = isAdopted_ ? kIndicatorHeight : kIndicatorHeight + kButtonsHeight;
    scrollController_->setFrame(CGRectMake(0, 0, width, cellHeight_ - below));
  }
  std::shared_ptr<UIView> listView = scrollController_ ? scrollController_->view() : nullptr;
  if (isAdopted_) {
    auto adopted = std::dynamic_pointer_cast<OCRHistoryAnswersCell>(cellNamed(tableView, OCRHistoryAnswersCell::kNibName));
    if (adopted) {
      adopted->setOCRAnswerView(listView);
      tabTipView_ = adopted->tabTipView();
    }
    cell = adopted;
  } else {
    auto open = std::dynamic_pointer_cast<OCRAnswersCell>(cellNamed(tableView, OCRAnswersCell::kNibName));
    if (open) {
      open->setOCRAnswerView(listView);
      tabTipView_ = open->tabTipView();
    }
    cell = open;
  }
  // tabTipView_ keeps the last cell's tip view, so the indicator can move even when this call
  // found no cell.
  if (moveIndicator && tabTipView_) tabTipView_->goIndex(currentTabIndex_);
  return cell;
}

}  // namespace kelvo
