/*
 * Keeps a user's password only as a PBKDF2-HMAC-SHA256 digest, salted per user, of what the client
 * sends, and opens, checks and ends login sessions as records in a DemoStore. A login first checks
 * passwordMatches(), then calls openSession(), whose random token the client later sends back for
 * sessionUser() to map to a user id. setPassword() and saltOldPassword() write the salt and digest
 * into the user record, and the caller stores that record. The session functions read and write
 * only the store's session kind. openSession() drops ended sessions and adds the new one under a
 * single DemoStore::Hold.
 */
#include "DemoAccounts.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "DemoRecords.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

// Enough to make guessing a stolen store's passwords slow, little enough
// that a login and a fresh store's opening stay quick.
constexpr int kStretching = 4096;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kTokenBytes = 32;

std::string stretched(std::string_view sent, std::string_view salt) {
  // 32 bytes of output, the size of a SHA-256 block, which Digest::hex turns into 64 hex
  // characters.
  std::vector<unsigned char> out(32);
  // The salt's hex text, not its raw bytes, is what goes in as the salt.
  if (PKCS5_PBKDF2_HMAC(sent.data(), static_cast<int>(sent.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), kStretching, EVP_sha256(), static_cast<int>(out.size()),
                        out.data()) != 1) {
    throw std::runtime_error("cannot digest a password");
  }
  return Digest::hex(out);
}

}  // namespace

std::string randomHex(std::size_t bytes) {
  std::vector<unsigned char> random(bytes);
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
    throw std::runtime_error("the system's random source failed");
  }
  return Digest::hex(random);
}

void setPassword(Value& user, std::string_view sent) {
  // A new salt on every call, so two users with the same password get different digests.
  const std::string salt = randomHex(kSaltBytes);
  user["pwdSalt"] = salt;
  user["pwdHash"] = stretched(sent, salt);
  // Dropping "pwd" leaves no unsalted digest in the record that could still be sent to log in.
  user.erase("pwd");
}

bool passwordMatches(const Value& user, std::string_view sent) {
  if (!user.contains("pwdHash")) return false;
  const std::string want = user.value("pwdHash", "");
  const std::string got = stretched(sent, user.value("pwdSalt", ""));
  // CRYPTO_memcmp takes the same time whether or not the bytes differ. The size check comes first
  // because it reads want.size() bytes from both strings.
  return want.size() == got.size() && CRYPTO_memcmp(want.data(), got.data(), want.size()) == 0;
}

bool saltOldPassword(Value& user) {
  // A missing or non-string "pwd" leaves the record unchanged and returns false, so the caller
  // knows there is nothing to store back.
  if (!user.contains("pwd") || !user["pwd"].is_string()) return false;
  const std::string sent = user["pwd"].get<std::string>();
  setPassword(user, sent);
  return true;
}

std::string openSession(DemoStore& store, std::string_view userId) {
  const std::string token = randomHex(kTokenBytes);
  const auto now = nowMillis();
  DemoStore::Hold hold(store);
  // Every login adds a session that lasts a month: the ended ones go here,
  // found by their end, so that a login costs the same among thousands.
  store.removeEnded(kSessionKind, "expiresAt", now);
  store.put(kSessionKind, token,
            Value{{"id", token}, {"uId", std::string(userId)}, {"expiresAt", now + kSessionSeconds * 1000}});
  return token;
}

std::string sessionUser(const DemoStore& store, std::string_view token) {
  if (token.empty()) return {};
  const auto session = store.get(kSessionKind, token);
  // numberField() gives 0 for a missing "expiresAt", and 0 <= now, so a session with no end counts
  // as ended.
  if (!session || numberField(*session, "expiresAt") <= nowMillis()) return {};
  return session->value("uId", "");
}

bool closeSession(DemoStore& store, std::string_view token) {
  // An empty token returns false without a store lookup.
  return !token.empty() && store.remove(kSessionKind, token);
}

std::size_t closeOtherSessions(DemoStore& store, std::string_view userId, std::string_view keptToken) {
  // An empty user id removes nothing and never reaches the store.
  if (userId.empty()) return 0;
  return store.removeWhere(kSessionKind, "uId", Value(std::string(userId)), keptToken);
}

}  // namespace kelvo::demo
