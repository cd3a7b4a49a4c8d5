#include "photosearch/result/OCRSearchDataSourceAndHandler.h"

#include <cstdio>
#include <mutex>

#include "capture/model/PhotoSource.h"
#include "foundation/data/CollectionExtension.h"
#include "photosearch/result/OCRResultPreviewListController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

// The template of the main bundle, read once per bundle path.
std::string templateText() {
  static std::mutex mutex;
  static std::string path;
  static std::string text;
  const std::string current = Bundle::mainBundle()->pathForResource(OCRSearchDataSourceAndHandler::kTemplateName,
                                                                    OCRSearchDataSourceAndHandler::kTemplateType);
  std::lock_guard<std::mutex> lock(mutex);
  if (current != path || current.empty()) {
    path = current;
    text.clear();
    if (current.empty()) {
      std::fprintf(stderr, "kelvo: the answer page template is missing from the bundle\n");
    } else if (auto read = Files::readText(current)) {
      text = std::move(*read);
    } else {
      std::fprintf(stderr, "kelvo: the answer page template cannot be read: %s\n", current.c_str());
      path.clear();
    }
  }
  return text;
}

// JSON has "<", ">" and "&" only inside strings, where the escapes read back
// as the same characters.
std::string escapeForScript(const std::string& json) {
  std::string out;
  out.reserve(json.size() + 16);
  for (char c : json) {
    switch (c) {
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

OCRSearchDataSourceAndHandler::OCRSearchDataSourceAndHandler() = default;
OCRSearchDataSourceAndHandler::~OCRSearchDataSourceAndHandler() = default;

void OCRSearchDataSourceAndHandler::startGetAnswersWithPhoto(const std::shared_ptr<PhotoSource>&) {}
void OCRSearchDataSourceAndHandler::updateTableViewHeight(double) {}

std::string OCRSearchDataSourceAndHandler::answerScript(const Value& entry) {
  auto json = CollectionExtension::jsonString(Value{{"value", entry}});
  return "var _OCRAnswerContent = " + escapeForScript(json ? *json : std::string("{}")) + ";";
}

std::vector<std::string> OCRSearchDataSourceAndHandler::htmlStringWithDatas(const Value& entries) {
  std::vector<std::string> pages;
  if (!entries.is_array() || entries.empty()) return pages;
  const std::string page = templateText();
  if (page.empty()) return pages;
  const std::string placeholder = kPlaceholder;
  pages.reserve(entries.size());
  for (const auto& entry : entries) {
    const std::string script = answerScript(entry);
    std::string out;
    out.reserve(page.size() + script.size());
    std::size_t from = 0;
    for (auto at = page.find(placeholder); at != std::string::npos; at = page.find(placeholder, from)) {
      out.append(page, from, at - from);
      out += script;
      from = at + placeholder.size();
    }
    out.append(page, from, std::string::npos);
    pages.push_back(std::move(out));
  }
  return pages;
}

std::int64_t OCRSearchDataSourceAndHandler::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) { return 1; }

}  // namespace kelvo
