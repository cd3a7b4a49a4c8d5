#include "RoadScript.h"

#include <optional>
#include <sstream>

#include "platform/foundation/Text.h"

namespace kelvo::testing {
namespace {

// What the client shows when a request fails ("网络又调皮了…", "网络调皮，
// 搜索失败了", the pages' "加载失败，点击重新加载"), and what a reply's
// body carries when it is shown raw (the service's envelope, the demo's
// answer to a path it does not know).
constexpr const char* kBrokenTexts[] = {"调皮", "加载失败", "网络未连接", "resultCode", "no route"};

Error lineError(int number, const std::string& what) {
  return makeError("KelvoRoad", 1, "line " + std::to_string(number) + ": " + what);
}

// The rest of `line` after `prefix` and a space, trimmed; nullopt when
// `line` is not `prefix` followed by a space or its end.
std::optional<std::string> after(const std::string& line, const std::string& prefix) {
  if (line.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string rest = line.substr(prefix.size());
  if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') return std::nullopt;
  return Text::trimWhitespaceAndNewlines(rest);
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> found;
  for (std::string word; in >> word;) found.push_back(word);
  return found;
}

}  // namespace

Result<RoadExpectations> readRoadExpectations(const std::string& script) {
  RoadExpectations road;
  std::istringstream lines(script);
  int number = 0;
  for (std::string raw; std::getline(lines, raw);) {
    ++number;
    const std::string line = Text::trimWhitespaceAndNewlines(raw);
    if (auto expect = after(line, "#expect")) {
      if (auto request = after(*expect, "request")) {
        const auto parts = words(*request);
        if (parts.size() != 2 || parts[1].front() != '/') {
          return lineError(number, "#expect request needs a method and a path (\"POST /mobile/x.json\")");
        }
        road.requests.push_back({parts[0], parts[1]});
      } else if (auto upload = after(*expect, "upload")) {
        const auto parts = words(*upload);
        if (parts.size() != 3 || parts[1].front() != '/') {
          return lineError(number, "#expect upload needs a method, a path and a picture file "
                                   "(\"POST /pic_upload.json tests/fixtures/album/sunset.png\")");
        }
        road.uploads.push_back({{parts[0], parts[1]}, parts[2]});
      } else if (auto shows = after(*expect, "shows")) {
        if (shows->empty()) return lineError(number, "#expect shows needs a text");
        road.shows.push_back(*shows);
      } else if (auto hides = after(*expect, "hides")) {
        if (hides->empty()) return lineError(number, "#expect hides needs a text");
        road.hides.push_back(*hides);
      } else if (auto copied = after(*expect, "pasteboard")) {
        if (copied->empty()) return lineError(number, "#expect pasteboard needs a text");
        road.pasteboard = *copied;
      } else if (auto prints = after(*expect, "prints")) {
        if (prints->empty()) return lineError(number, "#expect prints needs a text");
        road.prints.push_back(*prints);
      } else {
        return lineError(number, "#expect takes request, upload, shows, hides, prints or pasteboard");
      }
    } else if (auto args = after(line, "#args")) {
      for (auto& word : words(*args)) road.args.push_back(std::move(word));
    } else if (auto before = after(line, "#before")) {
      if (before->empty()) return lineError(number, "#before needs a script's name");
      road.before.push_back(*before);
    } else if (auto gap = after(line, "#known-gap")) {
      road.knownGap = *gap;
    }
  }
  return road;
}

std::vector<std::string> brokenRoadTexts(const std::string& shown) {
  std::vector<std::string> found;
  std::istringstream lines(shown);
  for (std::string line; std::getline(lines, line);) {
    for (const char* text : kBrokenTexts) {
      if (line.find(text) == std::string::npos) continue;
      found.push_back(Text::trimWhitespaceAndNewlines(line));
      break;
    }
  }
  return found;
}

namespace {

// What an alert or a toast says when something the road did was refused or
// went wrong ("注册失败", "验证码错误", "无法连接").
constexpr const char* kFailureWords[] = {"失败", "错误", "无法", "不正确"};

std::size_t indentOf(const std::string& line) { return line.find_first_not_of(' '); }

}  // namespace

std::vector<std::string> failureNotices(const std::string& dump) {
  std::vector<std::string> found;
  std::istringstream lines(dump);
  // The indentation of the alert or toast whose tree the lines are in;
  // none outside one.
  std::optional<std::size_t> notice;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t indent = indentOf(line);
    if (indent == std::string::npos) continue;
    if (notice && indent <= *notice) notice.reset();
    const std::string className = line.substr(indent, line.find(' ', indent) - indent);
    if (!notice && (className.find("Alert") != std::string::npos || className.find("Toast") != std::string::npos)) {
      notice = indent;
    }
    if (!notice || line.find("text=\"") == std::string::npos) continue;
    for (const char* word : kFailureWords) {
      if (line.find(word) == std::string::npos) continue;
      found.push_back(Text::trimWhitespaceAndNewlines(line));
      break;
    }
  }
  return found;
}

}  // namespace kelvo::testing
