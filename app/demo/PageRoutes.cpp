// Pages and notices of the site that depend on the user: the phone binding
// page (a number bound there is the user's, and the page tells the client
// through its command link), and the home page's activity notice.
#include <string>

#include "DemoRecords.h"
#include "DemoRoutes.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr std::int64_t kDayMillis = 24LL * 3600 * 1000;
constexpr const char* kDemoPhone = "13900001111";
constexpr const char* kDemoCode = "123456";

std::string page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
         title +
         "</title>\n<style>body{margin:0;padding:18px;font-family:sans-serif;color:#333;font-size:16px;line-height:1.7}"
         "h1{font-size:20px;margin:0 0 12px}input{display:block;box-sizing:border-box;width:100%;font-size:16px;"
         "padding:10px;margin:0 0 12px;border:1px solid #ccc;border-radius:6px}button,a.button{display:block;"
         "width:100%;box-sizing:border-box;text-align:center;padding:11px;font-size:17px;color:#fff;"
         "background:#2e8bd8;border:0;border-radius:6px;text-decoration:none}.note{color:#888;font-size:14px}"
         ".error{color:#d9534f}</style>\n</head><body>" +
         body + "</body></html>\n";
}

std::string maskedPhone(const std::string& phone) {
  return phone.size() == 11 ? phone.substr(0, 3) + "****" + phone.substr(7) : phone;
}

Reply bindingForm(const DemoStore& store, const std::string& userId, const std::string& error) {
  const auto user = store.get("user", userId);
  const std::string phone = user ? user->value("phone", "") : "";
  std::string body = "<h1>手机绑定</h1>";
  if (!phone.empty()) body += "<p>当前绑定的手机：" + maskedPhone(phone) + "</p>";
  body += "<p class=\"note\">绑定手机后，可以用手机号登录和找回密码。</p>";
  if (!error.empty()) body += "<p class=\"error\">" + error + "</p>";
  // The demo site sends no text message: the form comes filled with a
  // number of its own and the code it would have sent.
  body += "<form action=\"bindPhone\" method=\"get\">"
          "<input name=\"phone\" type=\"tel\" maxlength=\"11\" placeholder=\"请输入手机号\" value=\"" +
          std::string(kDemoPhone) +
          "\">"
          "<input name=\"code\" type=\"text\" maxlength=\"6\" placeholder=\"短信验证码\" value=\"" +
          std::string(kDemoCode) +
          "\">"
          "<p class=\"note\">演示站已填好手机号和验证码。</p>"
          "<button type=\"submit\">绑定</button></form>";
  return Reply::text(page("手机绑定", body), kHtml);
}

Reply bindPhone(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string phone = DemoContext::text(request, "phone");
  if (phone.size() != 11 || phone.find_first_not_of("0123456789") != std::string::npos) {
    return bindingForm(store, context.viewerOf(request), "请输入11位手机号");
  }
  if (DemoContext::text(request, "code").size() != 6) return bindingForm(store, context.viewerOf(request), "请输入6位验证码");
  {
    DemoStore::Hold hold(store);
    auto user = store.get("user", context.viewerOf(request));
    if (!user) return bindingForm(store, context.viewerOf(request), "请先登录");
    (*user)["phone"] = phone;
    store.put("user", context.viewerOf(request), *user);
  }
  // The command link tells the client the new number; the page follows it
  // at once and keeps it for a second tap.
  const std::string command = "kx://cmd=bindMobile#_#phoneNumber=" + phone;
  return Reply::text(page("手机绑定", "<h1>绑定成功</h1><p>已绑定手机：" + maskedPhone(phone) + "</p><a class=\"button\" href=\"" +
                                          command + "\">完成</a><script>location.href = \"" + command +
                                          "\";</script>"),
                     kHtml);
}

}  // namespace

void addPageRoutes(FixtureServer& server, DemoStore& store, const DemoContext& context) {
  routeTo<const DemoStore>(server, "GET", "/wap/chongzhi/redirectToPhoneBinding", store, context,
                           [](const DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
                             return bindingForm(data, site.viewerOf(request), "");
                           });
  routeTo(server, "/wap/chongzhi/bindPhone", store, context, bindPhone);
  // The home page's activity notice: running from yesterday for a month.
  routeTo<const DemoStore>(server, FixtureServer::kAnyMethod, "/mobile/indexactconf.json", store, context,
                           [](const DemoStore& data, const DemoContext& site, const RecordedRequest&) {
                             const auto now = nowMillis();
                             return site.ok(Value{{"id", 3},
                                                  {"content", "春季答题挑战赛开始啦，答对三题领学习礼包"},
                                                  {"startTime", now - kDayMillis},
                                                  {"endTime", now + 30 * kDayMillis}});
                           });
}

}  // namespace kelvo::demo
