// The daily feed: articles grouped by their day, each article by its id
// (its details, its page, its web-page data), a category's articles, praise
// and spit counts, and the comments under an article.
#include <algorithm>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "DemoRecords.h"
#include "DemoRoutes.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

// The message for any missing article in the JSON routes.
constexpr const char* kNoArticle = "文章不存在";
// Eight hours in milliseconds. chinaDay and startingArticleTime both shift by it to work in
// China's wall-clock days.
constexpr std::int64_t kChinaOffsetMillis = 8LL * 3600 * 1000;
// Shared by pageAddress and by the prefix route that serves the pages.
constexpr const char* kPagePrefix = "/demo/daily/article-";

// The article's calendar day in China's time.
std::tm chinaDay(std::int64_t millis) {
  // The offset is added before converting to seconds, so gmtime_r's UTC breakdown of the shifted
  // instant reads as China's calendar fields.
  const std::time_t seconds = static_cast<std::time_t>((millis + kChinaOffsetMillis) / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  return parts;
}

// The key is year times 10000 plus month times 100 plus day, so two articles share a key exactly
// when their China days match.
std::string dayKey(const std::tm& day) { return std::to_string((day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday); }

// Newest first.
std::vector<Value> articlesNewestFirst(const DemoStore& store) {
  auto articles = store.list("article");
  // The sort is stable: articles with equal "publishTime" keep their store order.
  std::stable_sort(articles.begin(), articles.end(), [](const Value& a, const Value& b) {
    return numberField(a, "publishTime") > numberField(b, "publishTime");
  });
  return articles;
}

std::string pageAddress(const Value& article) {
  // The base-url mark, then kPagePrefix, the article's id and ".html". This is the path
  // articlePage answers.
  return std::string(DemoContext::kBaseUrlMark) + kPagePrefix + DemoStore::keyOf(article["id"]) + ".html";
}

Value paperJson(const Value& article) {
  return Value{{"id", article["id"]},
               {"title", article.value("title", "")},
               {"linkUrl", std::string(DemoContext::kBaseUrlMark) + "/mbweb/daily/article.json?id=" +
                               DemoStore::keyOf(article["id"])},
               {"imageUrls", Value::array({article.value("imgUrl", "")})},
               {"publishTime", numberField(article, "publishTime")},
               {"zanNum", numberField(article, "zanNum")},
               {"tucaoNum", numberField(article, "tucaoNum")}};
}

Reply feed(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  // Indexed by tm_wday, where 0 is Sunday.
  static const char* const kWeekdays[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  Value days = Value::array();
  std::string lastKey;
  for (const auto& article : articlesNewestFirst(store)) {
    const auto day = chinaDay(numberField(article, "publishTime"));
    // Because articles come newest first, same-day articles are adjacent. A new day group starts
    // whenever the key changes.
    if (dayKey(day) != lastKey) {
      lastKey = dayKey(day);
      days.push_back(Value{{"date",
                            {{"mdStr", std::to_string(day.tm_mon + 1) + "月" + std::to_string(day.tm_mday) + "日"},
                             {"weekStr", kWeekdays[day.tm_wday]}}},
                           {"date2DailyPapers", Value::array()}});
    }
    days.back()["date2DailyPapers"].push_back(paperJson(article));
  }
  // Paging counts day groups, not articles. Defaults are dateOffset 0 and dateLimit 2, so the
  // first two days.
  const auto page = pageOf(days.get<std::vector<Value>>(), DemoContext::number(request, "dateOffset", 0),
                           DemoContext::number(request, "dateLimit", 2));
  return context.ok(Value{{"dailyPapers", page}});
}

std::vector<Value> commentsOf(const DemoStore& store, const Value& articleId) {
  auto comments = store.where("dailyComment", "articleId", articleId);
  std::stable_sort(comments.begin(), comments.end(), [](const Value& a, const Value& b) {
    return numberField(a, "subTime") > numberField(b, "subTime");
  });
  return comments;
}

Reply details(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string id = DemoContext::text(request, "dailyPaperId");
  const auto article = store.get("article", id);
  if (!article) return context.failure(kRefusedCode, kNoArticle);
  // The full newest-first list is needed to find the article's neighbours.
  const auto ordered = articlesNewestFirst(store);
  Value value{{"linkUrl", pageAddress(*article)},
              {"title", article->value("title", "")},
              {"imgUrl", article->value("imgUrl", "")},
              {"zanNum", numberField(*article, "zanNum")},
              {"tucaoNum", numberField(*article, "tucaoNum")},
              {"pinglunNum", commentsOf(store, (*article)["id"]).size()},
              {"cateId", numberField(*article, "cateId")},
              {"cateName", article->value("cateName", "")},
              {"canComment", true},
              {"commentType", 0}};
  // The previous article is the newer one, the next the older one, as the
  // feed lists them.
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    if (DemoStore::keyOf(ordered[i]["id"]) != id) continue;
    // The newest article has no "preId" and the oldest no "nextId".
    if (i > 0) value["preId"] = ordered[i - 1]["id"];
    if (i + 1 < ordered.size()) value["nextId"] = ordered[i + 1]["id"];
  }
  return context.ok(value);
}


// The article's page: its title, its category (a link the client opens as
// the category's list), its picture and its paragraphs.
Reply articlePage(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  std::string id = request.path.substr(std::string_view(kPagePrefix).size());
  // ".html" is stripped only if something remains before it: "12.html" becomes "12", while a bare
  // ".html" stays as it is.
  if (id.size() > 5 && id.ends_with(".html")) id.resize(id.size() - 5);
  const auto article = store.get("article", id);
  // A missing article gets a small HTML page with status 404.
  if (!article) return Reply::text("<!DOCTYPE html><p>文章不存在</p>", "text/html; charset=utf-8", 404);
  std::string html =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">\n"
      "<style>body{margin:0;padding:16px 18px;font-family:sans-serif;color:#333;line-height:1.8;font-size:17px}\n"
      "h1{font-size:22px;margin:8px 0 16px}p{margin:0 0 14px}img{width:100%;border-radius:6px}"
      ".cate a{color:#2e8bd8;text-decoration:none;font-size:14px}</style>\n</head><body>";
  // Title and category name are HTML-escaped before being joined into the page.
  html += "<h1>" + escapeHtml(article->value("title", "")) + "</h1>";
  html += "<div class=\"cate\"><a href=\"kx://cmd=goDailyPaper#_#cateId=" + std::to_string(numberField(*article, "cateId")) +
          "\">" + escapeHtml(article->value("cateName", "")) + "</a></div>";
  std::string picture = article->value("imgUrl", "");
  // A picture address starting with the base-url mark is rewritten through context.url. An empty
  // one adds no image.
  if (picture.starts_with(DemoContext::kBaseUrlMark)) picture = context.url(picture.substr(std::string_view(DemoContext::kBaseUrlMark).size()));
  if (!picture.empty()) html += "<p><img src=\"" + escapeHtml(picture) + "\" alt=\"\"></p>";
  // The paragraphs twice over: a page long enough to be read by scrolling.
  for (int round = 0; round < 2; ++round) {
    // Each entry of "parts" is read as a string and escaped into its own paragraph.
    for (const auto& part : (*article)["parts"]) html += "<p>" + escapeHtml(part.get<std::string>()) + "</p>";
  }
  html += "</body></html>\n";
  return Reply::text(std::move(html), "text/html; charset=utf-8");
}

// A praise or a spit of an article: its count, the users who gave it, and
// what a second one of the same user is told.
struct Reaction {
  // The article field holding this reaction's count.
  const char* counter;
  // The article field listing the users who gave it.
  const char* users;
  // The refusal text for a repeated reaction.
  const char* again;
};
constexpr Reaction kPraise{"zanNum", "zanBy", "你已经点过赞了"};
constexpr Reaction kSpit{"tucaoNum", "tucaoBy", "你已经吐槽过了"};

// A user holds at most one reaction to an article: a second of the same
// kind is refused, the other kind takes the first one's place.
Reply react(DemoStore& store, const DemoContext& context, const RecordedRequest& request, const Reaction& reaction,
            const Reaction& other) {
  // The Hold covers reading the article, changing both reactions and writing it back.
  DemoStore::Hold hold(store);
  const std::string me = context.userOf(request);
  const std::string id = DemoContext::text(request, "dailyPaperId");
  auto article = store.get("article", id);
  if (!article) return context.failure(kRefusedCode, kNoArticle);
  // addUser failing means the user already gave this reaction. The article is then left unchanged.
  if (!addUser(*article, reaction.users, me)) return context.failure(kRefusedCode, reaction.again);
  (*article)[reaction.counter] = numberField(*article, reaction.counter) + 1;
  // A user who had given the other reaction loses it: e.g. one who spat and then praises raises
  // zanNum by one and lowers tucaoNum by one, never below 0.
  if (removeUser(*article, other.users, me)) {
    (*article)[other.counter] = std::max(0LL, numberField(*article, other.counter) - 1);
  }
  store.put("article", id, *article);
  return context.ok(Value::object());
}

Reply comments(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto article = store.get("article", DemoContext::text(request, "articleId"));
  if (!article) return context.failure(kRefusedCode, kNoArticle);
  const auto now = nowMillis();
  // The viewer decides "hasZan", which is sent as 1 or 0.
  const std::string me = context.viewerOf(request);
  Value list = Value::array();
  // Comments are listed newest first and paged with offset 0 and limit 10 by default.
  for (const auto& comment : pageOf(commentsOf(store, (*article)["id"]), DemoContext::number(request, "offset", 0),
                                    DemoContext::number(request, "limit", 10))) {
    const std::string author = comment.value("userId", "");
    // Name and picture come from the author's community user record.
    const auto user = communityUser(store, author);
    list.push_back(Value{{"articleId", (*article)["id"]},
                         {"id", comment["id"]},
                         {"content", comment.value("content", "")},
                         {"userName", user["uName"]},
                         {"userId", author},
                         {"userPicUrl", user["uPicUrl"]},
                         {"submitTimeString", agoText(numberField(comment, "subTime", now), now)},
                         {"zanNum", numberField(comment, "zanNum")},
                         {"hasZan", listsUser(comment, "zanBy", me) ? 1 : 0}});
  }
  return context.ok(Value{{"dailyPaperPingLuns", std::move(list)}});
}

Reply addComment(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto article = store.get("article", DemoContext::text(request, "articleId"));
  if (!article) return context.failure(kRefusedCode, kNoArticle);
  const std::string content = DemoContext::text(request, "content");
  // Content made only of spaces, newlines and tabs is refused. So is empty content, since the
  // search then finds nothing.
  if (content.find_first_not_of(" \n\t") == std::string::npos) return context.failure(kRefusedCode, "评论内容不能为空");
  DemoStore::Hold hold(store);
  const std::string id = store.nextId("dailyComment");
  store.put("dailyComment", id,
            Value{{"id", std::stoll(id)},
                  {"articleId", (*article)["id"]},
                  {"content", content},
                  {"userId", context.userOf(request)},
                  {"subTime", nowMillis()},
                  {"zanNum", 0},
                  {"zanBy", Value::array()}});
  // The new id is answered under "Id".
  return context.ok(Value{{"Id", std::stoll(id)}});
}

Reply praiseComment(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  DemoStore::Hold hold(store);
  const std::string id = DemoContext::text(request, "dpPingLunId");
  auto comment = store.get("dailyComment", id);
  // The comment must belong to the article named in the request. Otherwise it is answered as
  // missing.
  if (!comment || DemoStore::keyOf((*comment)["articleId"]) != DemoContext::text(request, "articleId")) {
    return context.failure(kRefusedCode, "评论不存在");
  }
  const std::string me = context.userOf(request);
  // Each user can praise a comment once. A repeat leaves the count unchanged.
  if (!addUser(*comment, "zanBy", me)) return context.failure(kRefusedCode, "你已经赞过了");
  (*comment)["zanNum"] = numberField(*comment, "zanNum") + 1;
  store.put("dailyComment", id, *comment);
  return context.ok(Value::object());
}

}  // namespace

std::int64_t startingArticleTime(double minutesAgo, std::int64_t now) {
  constexpr std::int64_t kMinuteMillis = 60 * 1000;
  constexpr std::int64_t kDayMillis = 24 * 60 * kMinuteMillis;
  // A negative age is treated as 0.
  const double minutes = std::max(0.0, minutesAgo);
  // Whole days of age pick which China day the article falls in.
  const auto days = static_cast<std::int64_t>(minutes / (24 * 60));
  const std::int64_t then = now - static_cast<std::int64_t>(minutes * kMinuteMillis);
  // The start of the China day `days` before today's.
  const std::int64_t today = now + kChinaOffsetMillis - (now + kChinaOffsetMillis) % kDayMillis - kChinaOffsetMillis;
  // For example, 1500 minutes is one whole day, so dayStart is the start of yesterday's China day.
  const std::int64_t dayStart = today - days * kDayMillis;
  // Within the day's first 1440 ms, fewer for an older one: before every
  // article kept at its own time.
  constexpr std::int64_t kEarliest = 24 * 60;
  // An article whose real time falls later than 1440 ms into its day keeps that time.
  if (then > dayStart + kEarliest) return then;
  const double rest = minutes - static_cast<double>(days) * 24 * 60;
  // Otherwise it is pinned near the start of its day: with 90 minutes ago at 30 minutes past
  // midnight, days is 0 and rest 90, giving dayStart+1350 ms, so it stays in today's group.
  return dayStart + static_cast<std::int64_t>(kEarliest - rest);
}

void addDailyRoutes(FixtureServer& server, DemoStore& store, const DemoContext& context) {
  {
    // One clock reading serves every article, keeping their relative ages.
    const auto now = nowMillis();
    DemoStore::Hold hold(store);
    for (Value article : store.list("article")) {
      auto minutes = article.find("publishTimeMinutesAgo");
      // Only articles with a numeric "publishTimeMinutesAgo" are rewritten. Others keep whatever
      // "publishTime" they have.
      if (minutes == article.end() || !minutes->is_number()) continue;
      article["publishTime"] = startingArticleTime(minutes->get<double>(), now);
      // The relative field is removed once it has become an absolute "publishTime".
      article.erase("publishTimeMinutesAgo");
      store.put("article", DemoStore::keyOf(article["id"]), article);
    }
  }
  // The braces above end the Hold before comment times are settled.
  settleStartingTimes(store, {{"dailyComment", "subTime"}});

  routeTo<const DemoStore>(server, "/mobile/browseDailyPapers.json", store, context, feed);
  routeTo<const DemoStore>(server, "/mobile/getDailyPaperDetailExtInfo.json", store, context, details);
  // Article pages are served by GET on any path under kPagePrefix.
  server.routePrefix("GET", kPagePrefix, [&store, &context](const RecordedRequest& request) {
    return articlePage(store, context, request);
  });
  // The article as the cached daily page asks for it.
  routeTo<const DemoStore>(
      server, FixtureServer::kAnyMethod, "/mbweb/daily/article.json", store, context,
      [](const DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
        auto id = DemoContext::text(request, "dailyId");
        // A missing, empty or "0" "dailyId" falls back to the "id" parameter.
        if (id.empty() || id == "0") id = DemoContext::text(request, "id");
        const auto article = data.get("article", id);
        if (!article) return site.failure(kRefusedCode, kNoArticle);
        // The date text uses the same China day as the feed's day groups.
        const auto day = chinaDay(numberField(*article, "publishTime"));
        return site.ok(Value{{"dailyId", (*article)["id"]},
                             {"title", article->value("title", "")},
                             {"date", std::to_string(day.tm_mon + 1) + "月" + std::to_string(day.tm_mday) + "日"},
                             {"url", pageAddress(*article)},
                             {"imgUrl", article->value("imgUrl", "")},
                             {"parts", (*article)["parts"]}});
      });
  routeTo<const DemoStore>(
      server, "GET", "/mobile/dprecmm.json", store, context,
      [](const DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
        // A request without "cateId" asks for category -1.
        const auto category = DemoContext::number(request, "cateId", -1);
        std::vector<Value> kept;
        for (auto& article : articlesNewestFirst(data)) {
          if (numberField(article, "cateId") == category) kept.push_back(std::move(article));
        }
        Value papers = Value::array();
        // Filtering comes before paging, so offset and limit count only this category's articles.
        for (const auto& article : pageOf(std::move(kept), DemoContext::number(request, "offset", 0),
                                          DemoContext::number(request, "limit", 10))) {
          papers.push_back(paperJson(article));
        }
        return site.ok(Value{{"dailyPapers", std::move(papers)}});
      });
  routeTo(server, "GET", "/mobile/dailyPaperDoZan.json", store, context,
          [](DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
            // Praise, with spit as the reaction it displaces.
            return react(data, site, request, kPraise, kSpit);
          });
  routeTo(server, "GET", "/mobile/dailyPaperDoTuCao.json", store, context,
          [](DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
            // Spit, with praise as the reaction it displaces.
            return react(data, site, request, kSpit, kPraise);
          });
  routeTo<const DemoStore>(server, "/mobile/getDpPingLun.json", store, context, comments);
  routeTo(server, "/mobile/addDpPingLun.json", store, context, addComment);
  routeTo(server, "/mobile/doZan2DpPingLun.json", store, context, praiseComment);
}

}  // namespace kelvo::demo
