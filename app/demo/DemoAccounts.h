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

// The kind of the store's session records: {"id": token, "uId": user id,
// "expiresAt": milliseconds since 1970 UTC}.
inline constexpr const char* kSessionKind = "session";
// How long a session lasts from the login that opened it: a month, as the
// login's cookies do.
inline constexpr long long kSessionSeconds = 30LL * 24 * 3600;

// `bytes` bytes from the system's random source, as lower-case hex.
// Throws std::runtime_error when the source fails.
std::string randomHex(std::size_t bytes);

// Sets the user record's password to the digest `sent` (as the client
// sends it): a fresh salt ("pwdSalt") and the stretched digest ("pwdHash");
// any plain "pwd" goes.
void setPassword(Value& user, std::string_view sent);
// Whether `sent` is the user's password. A record with no password takes
// none: such an account cannot be logged into.
bool passwordMatches(const Value& user, std::string_view sent);
// Turns a record of an older store, which kept the digest as sent
// ("pwd"), into a salted one; whether it changed the record.
bool saltOldPassword(Value& user);

// Opens a session for `userId`, lasting kSessionSeconds, and answers its
// token; sessions that have ended (or have no end) are dropped. Throws as DemoStore::put()
// does.
std::string openSession(DemoStore& store, std::string_view userId);
// The user of the session `token`; empty when there is no such session or
// it has ended (a session without an end, from an older store, has).
std::string sessionUser(const DemoStore& store, std::string_view token);
// Ends the session `token`; whether there was one.
bool closeSession(DemoStore& store, std::string_view token);
// Ends every session of `userId` but `keptToken` (a changed password's
// own); how many ended. Throws as DemoStore::put() does.
std::size_t closeOtherSessions(DemoStore& store, std::string_view userId, std::string_view keptToken);

}  // namespace kelvo::demo
