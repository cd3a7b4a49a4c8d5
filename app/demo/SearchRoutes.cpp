// Searching by the words typed: over the questions people asked and the
// question bank ("sysqa" records: "question", "answer", "analysis",
// "gradeName", "courseName", "keywords"), for the search pages and the
// search before asking; each bank question by its id; error reports on a
// bank question.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DemoRoutes.h"
#include "QaRecords.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

using qa::kNotFound;
using qa::kRefused;
using qa::numberOf;

constexpr const char* kBankKind = "sysqa";
// Photo-search records are their asker's, never found by others.
constexpr int kPhotoSearchType = 3;

// The words of a typed text: split at blanks, empty ones dropped.
std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = std::min(text.find_first_of(" \t\r\n", start), text.size());
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// What a text search finds: the bank's questions and the asked ones that
// hold every word typed, or whose keywords the text names; a text of no
// words finds nothing.
struct Found {
  std::vector<Value> bank;
  std::vector<Value> asked;
};

Found search(const DemoStore& store, const std::string& text, long long upTo) {
  const auto words = wordsOf(text);
  if (words.empty()) return {};
  DemoStore::Query bank;
  bank.words = DemoStore::Query::Words{"question", "keywords", text, words};
  bank.limit = upTo;
  DemoStore::Query asked;
  asked.notEqual.emplace_back("type", kPhotoSearchType);
  asked.words = DemoStore::Query::Words{"content", "keywords", text, words};
  asked.limit = upTo;
  return {store.newest(kBankKind, bank), store.newest("question", asked)};
}

// The local search page's results: the bank's first, then the asked ones,
// the page the request asks for.
Reply searchPage(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto paging = qa::requestedPaging(request);
  if (!paging) {
    Reply refused = context.failure(kRefused, qa::kBadPaging);
    refused.headers.emplace_back("Access-Control-Allow-Origin", "*");
    return refused;
  }
  const long long upTo = paging->offset + (paging->limit > 0 ? paging->limit : qa::kMostPerPage);
  auto found = search(store, DemoContext::text(request, "searchKey"), upTo);
  std::vector<Value> results;
  for (const auto& question : found.bank) {
    results.push_back({{"kind", "sys"}, {"id", question["id"]}, {"content", question.value("question", "")}});
  }
  for (const auto& question : found.asked) {
    Value result{{"kind", "user"}, {"id", question["id"]}, {"content", question.value("content", "")}};
    if (question.contains("imgUrl")) result["img"] = question["imgUrl"];
    results.push_back(std::move(result));
  }
  // The page is the application's own file: its requests come from
  // another origin.
  Reply reply = context.ok({{"questions", qa::toArray(qa::page(results, *paging))}});
  reply.headers.emplace_back("Access-Control-Allow-Origin", "*");
  return reply;
}

// The service's search page: each bank question opens on the client's
// question-bank page.
Reply searchList(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto found = search(store, DemoContext::text(request, "kw"), qa::kMostPerPage);
  Value list = Value::array();
  for (const auto& question : found.bank) {
    list.push_back({{"title", question.value("question", "")},
                    {"subject", question.value("courseName", "")},
                    {"sysQaId", question["id"]}});
  }
  for (const auto& question : found.asked) {
    list.push_back({{"title", question.value("content", "")}, {"subject", "问答"}});
  }
  return context.ok({{"list", list}});
}

// The search before asking: similar questions, as the older service lists
// them, asked ones first.
Reply searchBeforeAsking(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto paging = qa::requestedPaging(request);
  if (!paging) return context.failure(kRefused, qa::kBadPaging);
  const long long limit = paging->limit > 0 ? paging->limit : 10;
  const auto found = search(store, DemoContext::text(request, "kw"), paging->offset + limit);
  std::vector<Value> results;
  for (const auto& question : found.asked) {
    const Value shown = qa::freshened(question);
    Value result{{"qId", question["id"]},
                 {"type", 1},
                 {"submitTime", numberOf(question, "submitTime")},
                 {"submitTimeStr", shown.value("submitTimeString", "")},
                 {"userId", question.value("uId", "")},
                 {"userName", question.value("uName", "")},
                 {"aNum", numberOf(question, "answerNum")},
                 {"grade", numberOf(question, "grade")},
                 {"course", numberOf(question, "course")},
                 {"content", question.value("content", "")}};
    if (question.contains("imgUrl")) result["qImg"] = question["imgUrl"];
    results.push_back(std::move(result));
  }
  for (const auto& question : found.bank) {
    results.push_back({{"qId", question["id"]},
                       {"type", 0},
                       {"content", question.value("question", "")},
                       {"gradeName", question.value("gradeName", "")},
                       {"courseName", question.value("courseName", "")}});
  }
  const auto total = static_cast<long long>(results.size());
  const auto shown = qa::page(results, paging->offset, limit);
  return context.ok({{"pager",
                      {{"pageIndex", paging->offset / limit + 1},
                       {"limit", limit},
                       {"pageCount", (total + limit - 1) / limit},
                       {"offset", paging->offset},
                       {"totalCount", total}}},
                     {"searchRes", qa::toArray(shown)}});
}

// One bank question, for its page.
Reply bankQuestion(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto question = store.get(kBankKind, DemoContext::text(request, "qId"));
  if (!question) return context.failure(kNotFound, "这道题已经不在题库里了");
  return context.ok({{"title", question->value("question", "")},
                     {"answer", question->value("answer", "")},
                     {"analysis", question->value("analysis", "")},
                     {"subject", question->value("courseName", "")}});
}

// An error reported in a bank question, kept for the people who mend the
// bank; the reply's detail is what the reporter reads.
Reply reportBankError(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "sysQaIdString");
  const std::string content = DemoContext::text(request, "content");
  if (content.find_first_not_of(" \n\r\t") == std::string::npos) return context.failure(kRefused, "纠错内容不能为空");
  DemoStore::Hold hold(store);
  if (!store.get(kBankKind, questionId)) return context.failure(kNotFound, "这道题已经不在题库里了");
  const std::string id = store.nextId("bankReport");
  store.put("bankReport", id,
            {{"id", id}, {"sysQaId", questionId}, {"uId", context.viewerOf(request)}, {"content", content},
             {"submitTime", qa::now()}});
  return context.json(
      Value{{"result", {{"resultCode", {{"code", 0}, {"detail", "感谢你的纠错，我们会尽快核实"}}}, {"value", Value::object()}}}});
}

// Recognising a posted question's photo: a user's first poll finds it
// running, his later ones finished, with the page of what the question
// bank and the other asked questions offer for what was asked.
constexpr int kRecognitionRunning = 2;
constexpr int kRecognitionFinished = 3;
constexpr const char* kRecommendedPage = "/demo/question/recommended.html";

Reply recognitionState(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "wenTiId");
  DemoStore::Hold hold(store);
  const std::string me = context.userOf(request);
  if (!store.get("question", questionId)) return context.failure(kNotFound, "问题不存在");
  // What a user's polls have seen: another user's polls run their own course.
  const std::string seen = me + "-" + questionId;
  if (!store.get("recognition", seen)) {
    store.put("recognition", seen, {{"id", seen}, {"uId", me}, {"wenTiId", questionId}});
    return context.ok({{"lunxunState", kRecognitionRunning}});
  }
  return context.ok({{"lunxunState", kRecognitionFinished},
                     {"ocrurl", std::string(DemoContext::kBaseUrlMark) + kRecommendedPage + "?wenTiId=" + questionId}});
}

// The look of the recommendation page, as the client's own pages: the
// green of its buttons and tabs, white cards on a light grey ground, a
// quiet note where nothing similar was found.
constexpr const char* kRecommendedStyle =
    "body{margin:0;padding:10px 0 16px;background:#f2f2f2;color:#333;font:15px/1.7 sans-serif}"
    "section{background:#fff;margin:0 10px 10px;padding:12px 14px;border-radius:6px}"
    "h2{margin:0 0 6px;font-size:13px;font-weight:normal;color:#50ccb6}"
    "h1{margin:0;font-size:16px;font-weight:bold;color:#333}"
    "p{margin:6px 0 0}.meta{color:#999;font-size:12px}"
    ".empty{text-align:center;color:#999;padding:28px 14px}.empty h1{font-size:15px;font-weight:normal;color:#999}";

// A card of the page: a small green label over its lines.
std::string card(std::string_view label, const std::string& lines) {
  return "<section><h2>" + escapeHtml(label) + "</h2>" + lines + "</section>\n";
}

// The page recommended for an asked question: the bank's question its text
// matches first, else another asked question holding it, else a note that
// nothing similar was found over the question as asked.
Reply recommendedPage(const DemoStore& store, const DemoContext&, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "wenTiId");
  const auto asked = store.get("question", questionId);
  if (!asked) return Reply::text("<!DOCTYPE html><title>问题不存在</title>", "text/html; charset=utf-8", 404);
  const std::string content = asked->value("content", "");
  auto found = search(store, content, 2);
  std::erase_if(found.asked, [&](const Value& question) { return DemoStore::keyOf(question["id"]) == questionId; });
  const std::string yours = card("我的提问", "<p>" + escapeHtml(content) + "</p>");
  std::string title = "暂无相似题目";
  std::string cards;
  if (!found.bank.empty()) {
    const Value& question = found.bank.front();
    title = question.value("question", "");
    std::string heading = "<h1 id=\"title\">" + escapeHtml(title) + "</h1>";
    const std::string meta = question.value("courseName", "") + " · " + question.value("gradeName", "");
    cards = card("相似题目", heading + "<p class=\"meta\">" + escapeHtml(meta) + "</p>") +
            card("答案", "<p>" + escapeHtml(question.value("answer", "")) + "</p>");
    if (const std::string analysis = question.value("analysis", ""); !analysis.empty()) {
      cards += card("解析", "<p>" + escapeHtml(analysis) + "</p>");
    }
    cards += yours;
  } else if (!found.asked.empty()) {
    title = found.asked.front().value("content", "");
    cards = card("同学问过", "<h1 id=\"title\">" + escapeHtml(title) + "</h1>") + yours;
  } else {
    cards = "<section class=\"empty\"><h1 id=\"title\">" + escapeHtml(title) +
            "</h1><p>老师和同学们会尽快帮你解答</p></section>\n" + yours;
  }
  return Reply::text("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
                         escapeHtml(title) + "</title>\n<style>" + kRecommendedStyle + "</style>\n</head>\n<body>\n" +
                         cards + "</body>\n</html>\n",
                     "text/html; charset=utf-8");
}

}  // namespace

void addSearchRoutes(FixtureServer& server, DemoStore& store, const DemoContext& context) {
  routeTo<const DemoStore>(server, "/mobile/searchPage.json", store, context, searchPage);
  routeTo<const DemoStore>(server, "/mbweb/search/list.json", store, context, searchList);
  routeTo<const DemoStore>(server, "/mobile/searchBeforeTiWen.json", store, context, searchBeforeAsking);
  routeTo<const DemoStore>(server, "/mbweb/sysqa/question.json", store, context, bankQuestion);
  routeTo(server, "/mobile/addSysQaJiuCuo.json", store, context, reportBankError);
  routeTo(server, "/mobile/ocrlx.json", store, context, recognitionState);
  routeTo<const DemoStore>(server, kRecommendedPage, store, context, recommendedPage);
}

}  // namespace kelvo::demo
