// The demo's accounts: logging in (the demo account or one registered by
// phone), the logged-in user's details and balances, registration by phone
// with the nickname given, the Weibo binding, and the expert information
// with its countdown, and the avatar a user sets, kept and served back.
#include <string>
#include <utility>

#include "DemoRecords.h"
#include "DemoRoutes.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

// Cookies last a month, as the site's do.
constexpr const char* kCookieTail = "; Path=/; Max-Age=2592000";

std::optional<Value> userWhere(const DemoStore& store, std::string_view field, const std::string& value) {
  if (value.empty()) return std::nullopt;
  auto found = store.where("user", field, Value(value));
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

Reply login(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string account = DemoContext::text(request, "account");
  auto user = userWhere(store, "talletId", account);
  if (!user) user = userWhere(store, "phone", account);
  if (!user) return context.failure(kRefusedCode, "账号不存在");
  // The demo account takes any password; an account registered here the
  // one it was registered with.
  if (user->contains("pwd") && (*user)["pwd"] != DemoContext::text(request, "pwd")) {
    return context.failure(kRefusedCode, "密码错误");
  }
  const std::string id = DemoStore::keyOf((*user)["id"]);
  Reply reply = context.ok(Value{{"uid", id}, {"talletId", (*user)["talletId"]}});
  reply.setCookies = {"UUID_TOKEN=demo-token" + std::string(kCookieTail),
                      std::string(DemoContext::kSessionCookie) + "=" + DemoContext::sessionOf(id) + kCookieTail,
                      "JSESSIONID=demo-site" + std::string(kCookieTail)};
  return reply;
}

Reply myInfo(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto user = store.get("user", context.userOf(request));
  if (!user) return context.failure(kRefusedCode, "请先登录");
  Value value{{"uId", (*user)["id"]},
              {"uName", user->value("uName", "")},
              {"upicUrl", user->value("upicUrl", "")},
              {"talletId", numberField(*user, "talletId")},
              {"pibbet", numberField(*user, "pibbet")},
              {"shollo", numberField(*user, "shollo")}};
  for (const char* key : {"level", "exp", "title", "wenTiNums", "daAnNums", "collectNum", "eChatNum", "adoptedDaAnNum",
                          "zanNum"}) {
    if (user->contains(key)) value[key] = (*user)[key];
  }
  if (!user->value("weiboName", "").empty()) value["xlBindingAccount"] = (*user)["weiboName"];
  // The bound phone goes out as a number.
  if (const auto phone = numberField(*user, "phone", 0); phone > 0) value["phoneNumber"] = phone;
  return context.ok(value);
}

Reply registerByPhone(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string phone = DemoContext::text(request, "phoneNumber");
  const std::string name = DemoContext::text(request, "nickName");
  const std::string password = DemoContext::text(request, "pwd");
  if (phone.size() != 11 || phone.find_first_not_of("0123456789") != std::string::npos) {
    return context.failure(kRefusedCode, "请输入正确的手机号");
  }
  if (DemoContext::text(request, "captcha").empty()) return context.failure(kRefusedCode, "请输入短信验证码");
  if (name.empty() || password.empty()) return context.failure(kRefusedCode, "请填写昵称和密码");
  DemoStore::Hold hold(store);
  if (userWhere(store, "phone", phone)) return context.failure(kRefusedCode, "该手机号已注册");
  if (userWhere(store, "uName", name)) return context.failure(kRefusedCode, "该昵称已被使用");
  long long account = 90012345678;
  for (const auto& user : store.list("user")) account = std::max(account, numberField(user, "talletId"));
  const std::string id = store.nextId("user");
  store.put("user", id,
            Value{{"id", id},
                  {"uId", id},
                  {"uName", name},
                  {"upicUrl", std::string(DemoContext::kBaseUrlMark) + "/demo/art/head-blue.png"},
                  {"type", 0},
                  {"starType", 0},
                  {"fromMtClient", 0},
                  {"talletId", account + 1},
                  {"phone", phone},
                  {"pwd", password},
                  {"level", 1},
                  {"exp", 0},
                  {"pibbet", 20},
                  {"shollo", 0},
                  {"title", "新手上路"}});
  return context.ok(Value{{"talletId", account + 1}});
}

Reply starInfo(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto user = store.get("user", context.userOf(request));
  if (!user) return context.failure(kRefusedCode, "请先登录");
  const auto expert = user->value("starInfo", Value::object());
  Value info{{"isStar", numberField(expert, "isStar")},
             {"starTypeNW", numberField(expert, "starTypeNW")},
             {"copperNum", numberField(expert, "copperNum")},
             {"silverNum", numberField(expert, "silverNum")},
             {"goldNum", numberField(expert, "goldNum")},
             {"star", expert.value("star", Value::array())}};
  if (expert.contains("expireTime")) info["expireTime"] = expert["expireTime"];
  return context.ok(Value{{"starType", numberField(*user, "starType")}, {"starInfoMm", std::move(info)}});
}

// Sets a field of the logged-in user's record to what `change` makes of it.
template <typename Change>
Reply changeUser(DemoStore& store, const DemoContext& context, const RecordedRequest& request, Change change) {
  DemoStore::Hold hold(store);
  const std::string id = context.userOf(request);
  auto user = store.get("user", id);
  if (!user) return context.failure(kRefusedCode, "请先登录");
  if (auto refused = change(*user); !refused.empty()) return context.failure(kRefusedCode, refused);
  store.put("user", id, *user);
  return context.ok(Value::object());
}

// A new avatar: the address of a picture the client has just uploaded
// becomes the user's, so that the user's details (and whatever shows the
// user's head) serve it from now on. Only a picture this server keeps is
// taken: the address goes into the store and comes back to every client.
Reply updateHeadIcon(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string url = DemoContext::text(request, "picUrl");
  const std::string prefix = context.url(kUploadsPath);
  if (url.size() <= prefix.size() || url.compare(0, prefix.size(), prefix) != 0) {
    return context.failure(kRefusedCode, "头像上传失败，请重新选择图片");
  }
  DemoStore::Hold hold(store);
  const std::string id = context.userOf(request);
  auto user = store.get("user", id);
  if (!user) return context.failure(kRefusedCode, "请先登录");
  (*user)["upicUrl"] = context.stored(url);
  store.put("user", id, *user);
  return context.json(Value{{"result", {{"resultCode", {{"code", 0}, {"detail", "头像上传成功"}}}}}});
}

}  // namespace

void addUserRoutes(FixtureServer& server, DemoStore& store, const DemoContext& context) {
  // The expert status's end, like every starting time, counts from the
  // store's first use.
  {
    DemoStore::Hold hold(store);
    const auto now = nowMillis();
    for (Value user : store.list("user")) {
      auto& expert = user["starInfo"];
      if (!expert.is_object() || !expert.contains("expireTimeMinutesAgo")) continue;
      expert["expireTime"] = now - static_cast<std::int64_t>(expert["expireTimeMinutesAgo"].get<double>() * 60000);
      expert.erase("expireTimeMinutesAgo");
      store.put("user", DemoStore::keyOf(user["id"]), user);
    }
  }
  DemoStore* data = &store;
  const DemoContext* site = &context;

  routeTo(server, "/mobile/login.json", store, context, login);
  routeTo(server, "/mobile/myinfo.json", store, context, myInfo);
  routeTo(server, "/mobile/phoneNumberReg.json", store, context, registerByPhone);
  routeTo(server, "/mobile/starInfo.json", store, context, starInfo);
  routeTo(server, "/mobile/updateHeadIcon.json", store, context, updateHeadIcon);
  server.route("GET", "/mobile/binding.json", [data, site](const RecordedRequest& request) {
    return changeUser(*data, *site, request, [&](Value& user) -> std::string {
      const std::string account = DemoContext::text(request, "bindingAccount");
      if (account.empty()) return "绑定失败，请重新授权";
      user["weiboName"] = account;
      return {};
    });
  });
  server.route("GET", "/mobile/disBinding.json", [data, site](const RecordedRequest& request) {
    return changeUser(*data, *site, request, [](Value& user) -> std::string {
      user.erase("weiboName");
      return {};
    });
  });
}

}  // namespace kelvo::demo
