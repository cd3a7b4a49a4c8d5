// The demo's accounts: logging in with the account's password, the
// logged-in user's details, balances and extra profile (nickname, grade,
// school, location), registration by phone or by account number, password
// changes, the invitation code, following other users and the relation
// lists, another user's details, the Weibo binding, and the expert
// information with its countdown, and the avatar a user sets, kept and
// served back.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "DemoAccounts.h"
#include "DemoRecords.h"
#include "DemoRoutes.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

// Cookies last as long as the session.
std::string cookieTail() { return "; Path=/; Max-Age=" + std::to_string(kSessionSeconds); }

std::optional<Value> userWhere(const DemoStore& store, std::string_view field, const std::string& value) {
  if (value.empty()) return std::nullopt;
  auto found = store.where("user", field, Value(value));
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

// The account a login names ("account": its number or phone) when the
// password's digest ("pwd") is its own.
std::optional<Value> accountOf(const DemoStore& store, const RecordedRequest& request) {
  const std::string account = DemoContext::text(request, "account");
  auto user = userWhere(store, "talletId", account);
  if (!user) user = userWhere(store, "phone", account);
  if (!user || !passwordMatches(*user, DemoContext::text(request, "pwd"))) return std::nullopt;
  return user;
}

Reply login(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string account = DemoContext::text(request, "account");
  auto user = userWhere(store, "talletId", account);
  if (!user) user = userWhere(store, "phone", account);
  if (!user) return context.failure(kRefusedCode, "账号不存在");
  // The password goes as its digest.
  if (!accountOf(store, request)) return context.failure(kRefusedCode, "密码错误");
  const std::string id = DemoStore::keyOf((*user)["id"]);
  const std::string token = openSession(store, id);
  Reply reply = context.ok(Value{{"uid", id}, {"talletId", (*user)["talletId"]}});
  reply.setCookies = {"UUID_TOKEN=" + randomHex(16) + cookieTail(),
                      std::string(DemoContext::kSessionCookie) + "=" + token + cookieTail(),
                      "JSESSIONID=" + randomHex(16) + cookieTail()};
  return reply;
}

// The session the request's cookie names ends; a request without one has
// nothing to end.
Reply logout(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  if (const auto token = request.cookie(DemoContext::kSessionCookie)) closeSession(store, *token);
  return context.ok(Value::object());
}

// My details: of the session's user, or of the account the request names
// with its password (the older login asks so).
Reply myInfo(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  std::optional<Value> user;
  if (const std::string session = context.viewerOf(request); !session.empty()) {
    user = store.get("user", session);
  } else if (!DemoContext::text(request, "account").empty()) {
    user = accountOf(store, request);
  }
  if (!user) return context.loggedOut();
  Value value{{"uId", (*user)["id"]},
              {"uName", user->value("uName", "")},
              {"upicUrl", user->value("upicUrl", "")},
              {"talletId", numberField(*user, "talletId")},
              {"pibbet", numberField(*user, "pibbet")},
              {"shollo", numberField(*user, "shollo")}};
  for (const char* key : {"level", "exp", "title", "collectNum", "eChatNum", "adoptedDaAnNum", "zanNum"}) {
    if (user->contains(key)) value[key] = (*user)[key];
  }
  // The counts of "my questions" and "my answers" are of what the lists
  // behind them hold.
  DemoStore::Query mine;
  mine.equal.emplace_back("uId", (*user)["id"]);
  value["wenTiNums"] = store.newest("question", mine).size();
  value["daAnNums"] = store.newest("answer", mine).size();
  value["followingCount"] = store.following(DemoStore::keyOf((*user)["id"])).size();
  value["followedCount"] = store.followers(DemoStore::keyOf((*user)["id"])).size();
  // An invitation code is taken once: the client offers its form only
  // while this says it was not.
  value["isInvited"] = user->contains("invitedBy") ? 1 : 0;
  if (!user->value("weiboName", "").empty()) value["xlBindingAccount"] = (*user)["weiboName"];
  // The bound phone goes out as a number.
  if (const auto phone = numberField(*user, "phone", 0); phone > 0) value["phoneNumber"] = phone;
  return context.ok(value);
}

// A new account with the next account number; its number.
long long addAccount(DemoStore& store, const std::string& name, const std::string& password, const std::string& phone) {
  long long account = 90012345678;
  for (const auto& user : store.list("user")) account = std::max(account, numberField(user, "talletId"));
  const std::string id = store.nextId("user");
  Value user{{"id", id},
             {"uId", id},
             {"uName", name},
             {"upicUrl", std::string(DemoContext::kBaseUrlMark) + "/demo/art/head-blue.png"},
             {"type", 0},
             {"starType", 0},
             {"fromMtClient", 0},
             {"talletId", account + 1},
             {"level", 1},
             {"exp", 0},
             {"pibbet", 20},
             {"shollo", 0},
             {"title", "新手上路"}};
  if (!phone.empty()) user["phone"] = phone;
  setPassword(user, password);
  store.put("user", id, user);
  return account + 1;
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
  return context.ok(Value{{"talletId", addAccount(store, name, password, phone)}});
}

// Registration by account number: the nickname, the password's digest and
// the picture's text; the reply names the new account's number.
Reply registerByAccount(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string name = DemoContext::text(request, "nickName");
  const std::string password = DemoContext::text(request, "pwd");
  if (DemoContext::text(request, "captcha").empty()) return context.failure(kRefusedCode, "请输入验证码");
  if (name.empty() || password.empty()) return context.failure(kRefusedCode, "请填写昵称和密码");
  DemoStore::Hold hold(store);
  if (userWhere(store, "uName", name)) return context.failure(kRefusedCode, "该昵称已被使用");
  return context.ok(Value{{"talletId", addAccount(store, name, password, "")}});
}

// The replies of the profile and password changes carry "resultCode" and
// "value" at the top, not under "result".
Reply flat(const DemoContext& context, long code, std::string_view detail, const Value& value = nullptr) {
  Value body{{"resultCode", {{"code", code}, {"detail", detail}}}};
  if (!value.is_null()) body["value"] = value;
  return context.json(body);
}

Reply changeNickname(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string name = DemoContext::text(request, "newNickName");
  if (name.empty()) return flat(context, kRefusedCode, "昵称不能为空");
  DemoStore::Hold hold(store);
  const std::string id = context.userOf(request);
  auto user = store.get("user", id);
  if (!user) return flat(context, kRefusedCode, "请先登录");
  if (auto holder = userWhere(store, "uName", name); holder && DemoStore::keyOf((*holder)["id"]) != id) {
    return flat(context, kRefusedCode, "该昵称已被使用");
  }
  (*user)["uName"] = name;
  store.put("user", id, *user);
  return flat(context, 0, "ok", Value{{"newNickName", name}});
}

// The grade and location, and the school when one is sent, replace what
// the user's extra profile held.
Reply changeSchool(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto grade = DemoContext::number(request, "grade", -1);
  if (grade < 0) return flat(context, kRefusedCode, "请选择年级");
  DemoStore::Hold hold(store);
  const std::string id = context.userOf(request);
  auto user = store.get("user", id);
  if (!user) return flat(context, kRefusedCode, "请先登录");
  Value info = user->value("exInfo", Value::object());
  info["grade"] = grade;
  for (const char* place : {"province", "city", "area"}) {
    const std::string key = std::string(place) + "Id";
    const std::string name = DemoContext::text(request, std::string(place) + "Name");
    if (name.empty()) continue;
    info[key] = DemoContext::number(request, key, 0);
    info[std::string(place) + "Name"] = name;
  }
  if (const std::string school = DemoContext::text(request, "schoolName"); !school.empty()) {
    info["schoolId"] = DemoContext::number(request, "schoolId", 0);
    info["newSchoolName"] = school;
  }
  (*user)["exInfo"] = std::move(info);
  store.put("user", id, *user);
  return flat(context, 0, "ok");
}

Reply myExtraInfo(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto user = store.get("user", context.userOf(request));
  if (!user) return context.failure(kRefusedCode, "请先登录");
  return context.ok(Value{{"userExInfo", user->value("exInfo", Value::object())}});
}

// The logged-in user's old password (as its digest) sets a new one for his
// own account, and ends his other sessions.
Reply changePassword(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string fresh = DemoContext::text(request, "newPsd");
  if (fresh.empty()) return flat(context, kRefusedCode, "请输入新密码");
  DemoStore::Hold hold(store);
  const std::string me = context.viewerOf(request);
  if (me.empty()) return flat(context, kRefusedCode, DemoContext::kLoggedOutDetail);
  auto user = userWhere(store, "talletId", DemoContext::text(request, "talletId"));
  if (!user) return flat(context, kRefusedCode, "账号不存在");
  if (DemoStore::keyOf((*user)["id"]) != me) return flat(context, kRefusedCode, "只能修改自己账号的密码");
  if (!passwordMatches(*user, DemoContext::text(request, "oldPsd"))) return flat(context, kRefusedCode, "原密码错误");
  setPassword(*user, fresh);
  store.put("user", me, *user);
  // Whoever knew the old password is logged out everywhere else; the
  // session that changed it goes on.
  closeOtherSessions(store, me, request.cookie(DemoContext::kSessionCookie).value_or(""));
  return flat(context, 0, "ok");
}

// An invitation code is another user's account number, taken once per
// account.
Reply takeInvitation(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string code = DemoContext::text(request, "inviteCode");
  if (code.empty()) return context.failure(kRefusedCode, "邀请码输入错误哦~");
  DemoStore::Hold hold(store);
  const std::string id = context.userOf(request);
  auto user = store.get("user", id);
  if (!user) return context.failure(kRefusedCode, "请先登录");
  if (user->contains("invitedBy")) return context.failure(kRefusedCode, "你已经填写过邀请码了");
  if (std::to_string(numberField(*user, "talletId")) == code) return context.failure(kRefusedCode, "不能填写自己的邀请码");
  (*user)["invitedBy"] = code;
  store.put("user", id, *user);
  return context.json(Value{{"result", {{"resultCode", {{"code", 0}, {"detail", "邀请码填写成功"}}}}}});
}

// A user as the relation lists show one.
Value relationEntry(const Value& user) {
  return Value{{"userId", DemoStore::keyOf(user["id"])},
               {"name", user.value("uName", "")},
               {"picUrl", user.value("upicUrl", "")},
               {"lv", numberField(user, "level", 1)},
               {"title", user.value("title", "")}};
}

// The users one follows or one's followers (of the user "userIdString"
// names, else the requester), a page of them in the order they came.
Reply relationList(const DemoStore& store, const DemoContext& context, const RecordedRequest& request,
                   bool followers) {
  std::string owner = DemoContext::text(request, "userIdString");
  if (owner.empty()) owner = context.userOf(request);
  std::vector<Value> users;
  for (const auto& id : followers ? store.followers(owner) : store.following(owner)) {
    if (auto user = store.get("user", id)) users.push_back(std::move(*user));
  }
  Value list = Value::array();
  for (const auto& user : pageOf(std::move(users), DemoContext::number(request, "offset", 0),
                                 DemoContext::number(request, "limit", 20))) {
    list.push_back(relationEntry(user));
  }
  return context.ok(Value{{"userRelationShips", std::move(list)}});
}

Reply followUser(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string target = DemoContext::text(request, "userIdString");
  const std::string me = context.userOf(request);
  if (target == me) return context.failure(kRefusedCode, "不能关注自己");
  if (!store.get("user", target)) return context.failure(kRefusedCode, "该用户不存在");
  store.follow(me, target);
  return context.ok(Value::object());
}

Reply unfollowUser(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  store.unfollow(context.userOf(request), DemoContext::text(request, "userIdString"));
  return context.ok(Value::object());
}

// Another user's details, with the counts of his relations and whether
// the requester follows him and he the requester.
Reply otherUser(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string id = DemoContext::text(request, "userIdString", DemoContext::text(request, "uid"));
  const auto user = store.get("user", id);
  if (!user) return context.failure(kRefusedCode, "该用户不存在");
  const std::string me = context.viewerOf(request);
  const auto hisFollowers = store.followers(id);
  const auto hisFollowing = store.following(id);
  const auto has = [](const std::vector<std::string>& ids, const std::string& wanted) {
    return std::find(ids.begin(), ids.end(), wanted) != ids.end();
  };
  Value value{{"uId", id},
              {"uName", user->value("uName", "")},
              {"upicUrl", user->value("upicUrl", "")},
              {"uType", numberField(*user, "type")},
              {"starType", numberField(*user, "starType")},
              {"title", user->value("title", "")},
              {"level", numberField(*user, "level", 1)},
              {"followingCount", hisFollowing.size()},
              {"followedCount", hisFollowers.size()},
              {"following", has(hisFollowers, me) ? 1 : 0},
              {"followed", has(hisFollowing, me) ? 1 : 0}};
  for (const char* key : {"exp", "daAnNum", "adoptedDaAnNum", "youJieNum", "zanNum", "answerRank", "supportRank"}) {
    value[key] = numberField(*user, key);
  }
  if (user->contains("talletId")) value["talletId"] = numberField(*user, "talletId");
  return context.ok(value);
}

Reply starInfo(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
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
  // store's first use; a password kept as the client sends it (the starting
  // data's, an older store's) is salted.
  {
    DemoStore::Hold hold(store);
    const auto now = nowMillis();
    for (Value user : store.list("user")) {
      if (saltOldPassword(user)) store.put("user", DemoStore::keyOf(user["id"]), user);
      auto& expert = user["starInfo"];
      if (!expert.is_object() || !expert.contains("expireTimeMinutesAgo")) continue;
      expert["expireTime"] = now - static_cast<std::int64_t>(expert["expireTimeMinutesAgo"].get<double>() * 60000);
      expert.erase("expireTimeMinutesAgo");
      store.put("user", DemoStore::keyOf(user["id"]), user);
    }
  }

  routeTo(server, "/mobile/login.json", store, context, login);
  routeTo(server, "/mobile/logout.json", store, context, logout);
  routeTo<const DemoStore>(server, "/mobile/myinfo.json", store, context, myInfo);
  routeTo(server, "/mobile/phoneNumberReg.json", store, context, registerByPhone);
  routeTo(server, "/mobile/zhuce.json", store, context, registerByAccount);
  routeTo<const DemoStore>(server, "/mobile/starInfo.json", store, context, starInfo);
  routeTo(server, "/mobile/updateHeadIcon.json", store, context, updateHeadIcon);
  routeTo(server, "/mobile/updateNickName", store, context, changeNickname);
  routeTo(server, "/mobile/updateSchoolInfo.json", store, context, changeSchool);
  routeTo<const DemoStore>(server, "/mobile/myExInfo.json", store, context, myExtraInfo);
  routeTo(server, "/modifyPassWord", store, context, changePassword);
  routeTo(server, "/mobile/adinvinfo.json", store, context, takeInvitation);
  routeTo(server, "/mobile/followingUser.json", store, context, followUser);
  routeTo(server, "/mobile/unFollowingUser.json", store, context, unfollowUser);
  routeTo<const DemoStore>(server, "/mobile/oneinfo.json", store, context, otherUser);
  routeTo<const DemoStore>(server, "GET", "/mobile/selectFollowing.json", store, context,
                           [](const DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
                             return relationList(data, site, request, false);
                           });
  routeTo<const DemoStore>(server, "GET", "/mobile/selectFollowed.json", store, context,
                           [](const DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
                             return relationList(data, site, request, true);
                           });
  routeTo(server, "GET", "/mobile/binding.json", store, context,
          [](DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
            return changeUser(data, site, request, [&](Value& user) -> std::string {
              const std::string account = DemoContext::text(request, "bindingAccount");
              if (account.empty()) return "绑定失败，请重新授权";
              user["weiboName"] = account;
              return {};
            });
          });
  routeTo(server, "GET", "/mobile/disBinding.json", store, context,
          [](DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
            return changeUser(data, site, request, [](Value& user) -> std::string {
              user.erase("weiboName");
              return {};
            });
          });
}

}  // namespace kelvo::demo
