// The demo's accounts kept safe: a password is stored only as a salted,
// stretched digest of what the client sends (the MD5 of the password), so
// that what the store holds does not log anyone in; a login opens a
// session named by a random token the store keeps, and only such a token
// names a request's user. Stateless functions over the store; any thread.
#pragma once

#include <string>
#include <string_view>

#include "DemoStore.h"
#include "platform/foundation/Value.h"

namespace kelvo::demo {

// The kind of the store's session records: {"id": token, "uId": user id}.
inline constexpr const char* kSessionKind = "session";

// `bytes` bytes from the system's random source, as lower-case hex.
// Throws std::runtime_error when the source fails.
std::string randomHex(std::size_t bytes);

// Sets the user record's password to the digest `sent` (as the client
// sends it): a fresh salt ("pwdSalt") and the stretched digest ("pwdHash");
// any plain "pwd" goes.
void setPassword(Value& user, std::string_view sent);
// Whether `sent` is the user's password. A record with no password (an
// account from before passwords were kept) takes any.
bool passwordMatches(const Value& user, std::string_view sent);
// Turns a record of an older store, which kept the digest as sent
// ("pwd"), into a salted one; whether it changed the record.
bool saltOldPassword(Value& user);

// Opens a session for `userId` and answers its token. Throws as
// DemoStore::put() does.
std::string openSession(DemoStore& store, std::string_view userId);
// The user of the session `token`; empty when there is no such session.
std::string sessionUser(const DemoStore& store, std::string_view token);

}  // namespace kelvo::demo
