/*
 * Tests the cookie store: parsing Set-Cookie headers against a request URL, deletion by expired
 * headers, choosing and ordering cookies for a request's Cookie header, replacement by name,
 * domain and path, conversion to and from property dictionaries, and persistence to a JSON file.
 * Every test starts from a manual clock fixed at kNow, so Max-Age expiries come out as kNow plus
 * seconds, and time moves only through RunLoop::main().advance. Stores built with an empty path
 * serve tests that check only in-memory behaviour. Stores built with a file path are checked by
 * opening a second CookieStorage on the same file, after Files::waitForLaterWrites where a write
 * may still be pending.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"
#include "support/FileReplacements.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

// 2023-11-14 22:13:20 UTC.
constexpr double kNow = 1700000000;
// 2026-10-21 07:28:00 UTC.
constexpr double kOctober2026 = 1792567680;

HTTPCookie makeCookie(std::string name, std::string value, std::string domain, std::string path,
                      std::optional<double> expires = std::nullopt) {
  HTTPCookie cookie;
  cookie.name = std::move(name);
  cookie.value = std::move(value);
  cookie.domain = std::move(domain);
  cookie.path = std::move(path);
  cookie.expiresDate = expires;
  // sessionOnly follows expires here, so a row needing another pairing, such as the "flagged"
  // cookie below, overrides it afterwards.
  cookie.sessionOnly = !expires;
  return cookie;
}

class CookieStorageTest : public ::testing::Test {
 protected:
  // Fixing the clock before every test makes expiries like kNow + 3600 exact and keeps them from
  // drifting between a store's write and a check.
  void SetUp() override { installManualClock(kNow); }

  // Keeps each test's store file under the sandbox root, apart from the shared store's file under
  // Sandbox::libraryPath().
  std::string pathFor(const std::string& name) { return testing::sandboxRoot() + "/" + name; }
};

// Each row runs one header through a fresh store and expects either exactly that cookie or
// nothing. The default path is the request path up to its last slash, so "/a/b/page" gives "/a/b"
// and "/page" gives "/". A Domain attribute is lowercased and given a leading dot, and it must be
// the host or a parent of it by whole labels, never a bare top-level name.
TEST_F(CookieStorageTest, ParsesSetCookieHeaders) {
  struct Row {
    const char* name;
    const char* url;
    const char* header;
    std::optional<HTTPCookie> expected;  // nullopt: rejected
  };
  // Immediately invoked lambda, because makeCookie takes no flag arguments and the row list needs
  // a finished value.
  auto secureHttpOnly = [] {
    HTTPCookie c = makeCookie("sid", "1", "www.example.com", "/");
    c.secure = true;
    c.httpOnly = true;
    return c;
  }();
  // Worked cases: "Path=shop" does not start with a slash, so "/a/b" falls back to its default
  // "/a"; a Domain naming an IP address is not rejected but leaves the cookie host-only;
  // Max-Age=60 beats the later Expires and gives kNow + 60, while "Max-Age=1h" cannot be read and
  // lets the Expires stand.
  const std::vector<Row> rows = {
      {"host-only, default path from the request", "http://www.example.com/a/b/page", "sid=abc",
       makeCookie("sid", "abc", "www.example.com", "/a/b")},
      {"default path at the root", "http://www.example.com/page", "sid=abc",
       makeCookie("sid", "abc", "www.example.com", "/")},
      {"default path without a path", "http://www.example.com", "sid=abc",
       makeCookie("sid", "abc", "www.example.com", "/")},
      {"Path attribute", "http://www.example.com/a/b", "sid=1; Path=/shop",
       makeCookie("sid", "1", "www.example.com", "/shop")},
      {"relative Path falls back to the default", "http://www.example.com/a/b", "sid=1; Path=shop",
       makeCookie("sid", "1", "www.example.com", "/a")},
      {"Domain makes a domain cookie", "http://www.example.com/", "sid=1; Domain=example.com",
       makeCookie("sid", "1", ".example.com", "/")},
      {"Domain with a dot and capitals", "http://www.example.com/", "sid=1; domain=.Example.COM",
       makeCookie("sid", "1", ".example.com", "/")},
      {"Domain of another site", "http://www.example.com/", "sid=1; Domain=other.com", std::nullopt},
      {"Domain that is a suffix but no parent", "http://badexample.com/", "sid=1; Domain=example.com", std::nullopt},
      {"Domain of a child of the host", "http://example.com/", "sid=1; Domain=www.example.com", std::nullopt},
      {"top-level Domain", "http://www.example.com/", "sid=1; Domain=com", std::nullopt},
      {"Domain naming an address stays host-only", "http://127.0.0.1:8080/", "sid=1; Domain=127.0.0.1",
       makeCookie("sid", "1", "127.0.0.1", "/")},
      {"Expires, RFC 1123", "http://www.example.com/", "sid=1; Expires=Wed, 21 Oct 2026 07:28:00 GMT",
       makeCookie("sid", "1", "www.example.com", "/", kOctober2026)},
      {"Expires, dashes and a two-digit year", "http://www.example.com/",
       "sid=1; expires=Wednesday, 21-Oct-26 07:28:00 GMT",
       makeCookie("sid", "1", "www.example.com", "/", kOctober2026)},
      {"Expires, dashes and a four-digit year", "http://www.example.com/",
       "sid=1; Expires=Wed, 21-Oct-2026 07:28:00 GMT", makeCookie("sid", "1", "www.example.com", "/", kOctober2026)},
      {"Expires, asctime", "http://www.example.com/", "sid=1; Expires=Wed Oct 21 07:28:00 2026",
       makeCookie("sid", "1", "www.example.com", "/", kOctober2026)},
      {"unreadable Expires leaves a session cookie", "http://www.example.com/", "sid=1; Expires=tomorrow",
       makeCookie("sid", "1", "www.example.com", "/")},
      {"impossible date leaves a session cookie", "http://www.example.com/",
       "sid=1; Expires=Mon, 30 Feb 2026 07:28:00 GMT", makeCookie("sid", "1", "www.example.com", "/")},
      {"Max-Age", "http://www.example.com/", "sid=1; Max-Age=3600",
       makeCookie("sid", "1", "www.example.com", "/", kNow + 3600)},
      {"Max-Age wins over a later Expires", "http://www.example.com/",
       "sid=1; Max-Age=60; Expires=Wed, 21 Oct 2026 07:28:00 GMT",
       makeCookie("sid", "1", "www.example.com", "/", kNow + 60)},
      {"unreadable Max-Age is ignored", "http://www.example.com/",
       "sid=1; Max-Age=1h; Expires=Wed, 21 Oct 2026 07:28:00 GMT",
       makeCookie("sid", "1", "www.example.com", "/", kOctober2026)},
      {"Secure and HttpOnly in any case", "https://www.example.com/", "sid=1; secure; HTTPONLY", secureHttpOnly},
      {"blanks trimmed, '=' kept in the value", "http://www.example.com/", "  token = a=b== ; Path=/",
       makeCookie("token", "a=b==", "www.example.com", "/")},
      {"empty value", "http://www.example.com/", "sid=", makeCookie("sid", "", "www.example.com", "/")},
      {"no '='", "http://www.example.com/", "sid", std::nullopt},
      {"empty name", "http://www.example.com/", "=abc", std::nullopt},
      {"control character in the value", "http://www.example.com/", "sid=a\rb", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new store per row, so one row's cookie can neither replace nor join another's.
    CookieStorage storage("");
    // The single header is wrapped in a list because the call takes every Set-Cookie header of one
    // response at once.
    storage.setCookiesFromResponseHeaders({row.header}, row.url);
    std::vector<HTTPCookie> stored = storage.cookies();
    if (!row.expected) {
      EXPECT_TRUE(stored.empty());
      continue;
    }
    // ASSERT ends the whole test, not only this row, on a wrong count, which keeps stored[0] from
    // being read out of range.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], *row.expected);
  }
}

// Each deletion form must remove "sid" and leave "keep": Max-Age of zero, a negative Max-Age even
// with a non-empty value, and an Expires long before kNow.
TEST_F(CookieStorageTest, AnExpiredSetCookieDeletesTheStoredOne) {
  struct Row {
    const char* name;
    const char* deletion;
  };
  const std::vector<Row> rows = {
      {"Max-Age=0", "sid=; Max-Age=0; Path=/"},
      {"negative Max-Age", "sid=gone; Max-Age=-1"},
      {"Expires in the past", "sid=; Expires=Thu, 01 Jan 1970 00:00:00 GMT"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CookieStorage storage("");
    storage.setCookiesFromResponseHeaders({"sid=1; Max-Age=3600", "keep=1"}, "http://www.example.com/");
    storage.setCookiesFromResponseHeaders({row.deletion}, "http://www.example.com/");
    std::vector<HTTPCookie> stored = storage.cookies();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "keep");
  }
}

TEST_F(CookieStorageTest, RequestsCarryTheCookiesOfTheirDomainPathAndScheme) {
  CookieStorage storage("");
  // No leading dot means host-only and sent to example.com alone; the dotted domain below is also
  // sent to every subdomain.
  storage.setCookie(makeCookie("host", "1", "example.com", "/"));
  storage.setCookie(makeCookie("dom", "2", ".example.com", "/"));
  storage.setCookie(makeCookie("shop", "3", "example.com", "/shop"));
  // A cookie path ending in a slash only covers paths below it, as the "/shop/cart" row checks.
  storage.setCookie(makeCookie("dir", "4", ".example.com", "/shop/cart/"));
  HTTPCookie secure = makeCookie("sec", "5", ".example.com", "/");
  secure.secure = true;
  storage.setCookie(secure);
  storage.setCookie(makeCookie("other", "6", "other.com", "/"));

  struct Row {
    const char* url;
    const char* header;
  };
  // Expected headers list longer paths first and, among equal paths, earlier-created cookies
  // first. Port, query, fragment and host case do not change matching, the secure cookie appears
  // only for https, and a string that is not a URL gets nothing.
  const std::vector<Row> rows = {
      {"http://example.com/", "host=1; dom=2"},
      {"http://example.com", "host=1; dom=2"},
      {"http://EXAMPLE.com:8080/index?x=1#top", "host=1; dom=2"},
      // A host-only cookie stays with its host; a domain cookie goes to subdomains.
      {"http://www.example.com/", "dom=2"},
      {"http://a.b.example.com/", "dom=2"},
      {"http://notexample.com/", ""},
      {"http://example.com.evil.net/", ""},
      // Longer paths first.
      {"http://example.com/shop", "shop=3; host=1; dom=2"},
      {"http://example.com/shop/cart/item", "dir=4; shop=3; host=1; dom=2"},
      // "/shop/cart/" ends with a slash: "/shop/cart" itself is not under it.
      {"http://example.com/shop/cart", "shop=3; host=1; dom=2"},
      // "/shop" covers "/shop/..." only, not "/shopping".
      {"http://example.com/shopping", "host=1; dom=2"},
      {"https://www.example.com/", "dom=2; sec=5"},
      {"not a url", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    // The header joins name=value pairs with "; " and is empty when no cookie matches.
    EXPECT_EQ(storage.cookieHeaderForURL(row.url), row.header);
  }
}

// The replacement key is name, domain compared without case, and path; anything else differing
// makes a second cookie.
TEST_F(CookieStorageTest, SetCookieReplacesTheCookieWithTheSameNameDomainAndPath) {
  CookieStorage storage("");
  storage.setCookie(makeCookie("sid", "1", ".example.com", "/"));
  storage.setCookie(makeCookie("lang", "zh", ".example.com", "/"));
  // Same name and path with the domain in other case, so value 1 is replaced in its original
  // position.
  storage.setCookie(makeCookie("sid", "2", ".Example.com", "/"));
  // A different path gives a new cookie, as does the host-only "example.com" on the next line.
  storage.setCookie(makeCookie("sid", "3", ".example.com", "/x"));
  storage.setCookie(makeCookie("sid", "4", "example.com", "/"));

  std::vector<std::string> seen;
  for (const HTTPCookie& cookie : storage.cookies())
    seen.push_back(cookie.name + "=" + cookie.value + "@" + cookie.domain + cookie.path);
  // The replaced cookie keeps its place (its creation time) in the order.
  EXPECT_EQ(seen, (std::vector<std::string>{"sid=2@.example.com/", "lang=zh@.example.com/", "sid=3@.example.com/x",
                                            "sid=4@example.com/"}));

  // Deletion matches by name, domain and path, so the value given here does not matter. For "/x"
  // the header then starts with sid=3, the longest path, followed by lang and sid=4 in creation
  // order.
  storage.deleteCookie(makeCookie("sid", "whatever", ".example.com", "/"));
  EXPECT_EQ(storage.cookieHeaderForURL("http://example.com/x"), "sid=3; lang=zh; sid=4");
}

// Flags become the text "TRUE", Version is "0" and Expires is wrapped in an object holding
// seconds; reading the dictionary back must give an equal cookie.
TEST_F(CookieStorageTest, PropertiesRoundTrip) {
  HTTPCookie cookie = makeCookie("sid", "abc", ".example.com", "/app", kOctober2026);
  cookie.secure = true;
  cookie.httpOnly = true;
  Value properties = cookie.properties();
  EXPECT_EQ(properties, Value::parse(R"({"Name":"sid","Value":"abc","Domain":".example.com","Path":"/app",
      "Expires":{"NSDate":1792567680.0},"Secure":"TRUE","HttpOnly":"TRUE","Version":"0"})"));
  EXPECT_EQ(HTTPCookie::cookieWithProperties(properties), cookie);

  HTTPCookie session = makeCookie("lang", "zh", "example.com", "/");
  // A session cookie is marked by Discard and must still convert back to an equal cookie.
  EXPECT_EQ(session.properties()["Discard"], "TRUE");
  EXPECT_EQ(HTTPCookie::cookieWithProperties(session.properties()), session);
}

TEST_F(CookieStorageTest, CookieWithPropertiesReadsThePlatformForms) {
  struct Row {
    const char* name;
    const char* properties;
    std::optional<HTTPCookie> expected;
  };
  // Expected cookie for the flags row: "YES" and true read as set, "FALSE" as unset, so httpOnly
  // stays false while Discard makes it session-only.
  auto flagged = [] {
    HTTPCookie c = makeCookie("a", "1", "example.com", "/", kOctober2026);
    c.secure = true;
    c.sessionOnly = true;  // "Discard" keeps it off the disk despite its date
    return c;
  }();
  // Without Domain the host of OriginURL is used, lowercased and host-only; Max-Age counts from
  // kNow. A missing Name, Value or Path, no domain source, a non-string Name, characters that
  // would split a header, or a non-dictionary give nullopt.
  const std::vector<Row> rows = {
      {"OriginURL gives the domain", R"({"Name":"a","Value":"1","Path":"/","OriginURL":"https://WWW.Example.com/x"})",
       makeCookie("a", "1", "www.example.com", "/")},
      {"Domain wins over OriginURL",
       R"({"Name":"a","Value":"1","Path":"/","Domain":".example.com","OriginURL":"http://x.org/"})",
       makeCookie("a", "1", ".example.com", "/")},
      {"Expires as text",
       R"({"Name":"a","Value":"1","Path":"/","Domain":"example.com","Expires":"Wed, 21 Oct 2026 07:28:00 GMT"})",
       makeCookie("a", "1", "example.com", "/", kOctober2026)},
      {"Expires as seconds", R"({"Name":"a","Value":"1","Path":"/","Domain":"example.com","Expires":1792567680})",
       makeCookie("a", "1", "example.com", "/", kOctober2026)},
      {"Max-Age wins over Expires",
       R"({"Name":"a","Value":"1","Path":"/","Domain":"example.com","Max-Age":"60","Expires":1792567680})",
       makeCookie("a", "1", "example.com", "/", kNow + 60)},
      {"flags as text and booleans",
       R"({"Name":"a","Value":"1","Path":"/","Domain":"example.com","Expires":1792567680,"Secure":"YES","Discard":true,"HttpOnly":"FALSE"})",
       flagged},
      {"no Name", R"({"Value":"1","Path":"/","Domain":"example.com"})", std::nullopt},
      {"no Value", R"({"Name":"a","Path":"/","Domain":"example.com"})", std::nullopt},
      {"no Path", R"({"Name":"a","Value":"1","Domain":"example.com"})", std::nullopt},
      {"no Domain nor OriginURL", R"({"Name":"a","Value":"1","Path":"/"})", std::nullopt},
      {"OriginURL that is no URL", R"({"Name":"a","Value":"1","Path":"/","OriginURL":"nowhere"})", std::nullopt},
      {"Name that would split the header", R"({"Name":"a;b","Value":"1","Path":"/","Domain":"example.com"})",
       std::nullopt},
      {"Value with a line break", R"({"Name":"a","Value":"1\r\nX-Evil: 1","Path":"/","Domain":"example.com"})",
       std::nullopt},
      {"Name that is a number", R"({"Name":7,"Value":"1","Path":"/","Domain":"example.com"})", std::nullopt},
      {"not a dictionary", R"(["Name","a"])", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Comparing the optionals checks rejection on nullopt rows and whole-cookie equality on the
    // others.
    EXPECT_EQ(HTTPCookie::cookieWithProperties(Value::parse(row.properties)), row.expected);
  }
}

TEST_F(CookieStorageTest, PersistentCookiesOutliveARelaunchAndSessionCookiesDoNot) {
  auto shared = CookieStorage::sharedHTTPCookieStorage();
  shared->setCookiesFromResponseHeaders(
      {"uid=42; Domain=example.com; Path=/; Expires=Wed, 21 Oct 2026 07:28:00 GMT; Secure; HttpOnly",
       "token=t1; Max-Age=600", "session=s1"},
      "https://www.example.com/login");
  // All three are held in memory, the session cookie included.
  ASSERT_EQ(shared->cookies().size(), 3u);

  // The next launch reads the same file with a fresh store.
  std::string file = Sandbox::libraryPath() + "/Cookies/Cookies.json";
  // The store may write after the call returns, so the test waits before looking for the file.
  Files::waitForLaterWrites();
  ASSERT_TRUE(Files::exists(file));
  CookieStorage relaunched(file);
  std::vector<HTTPCookie> restored = relaunched.cookies();
  // Only the two cookies with an expiry are restored; "session=s1" is not.
  ASSERT_EQ(restored.size(), 2u);
  // Domain=example.com comes back dotted, with its Expires date and both flags.
  HTTPCookie uid = makeCookie("uid", "42", ".example.com", "/", kOctober2026);
  uid.secure = true;
  uid.httpOnly = true;
  EXPECT_EQ(restored[0], uid);
  // Host-only, with default path "/" taken from "/login" and expiry kNow + 600.
  EXPECT_EQ(restored[1], makeCookie("token", "t1", "www.example.com", "/", kNow + 600));
  // Both have path "/", so creation order puts uid first.
  EXPECT_EQ(relaunched.cookieHeaderForURL("https://www.example.com/"), "uid=42; token=t1");
}

TEST_F(CookieStorageTest, ACorruptFileIsIgnoredAndReplacedOnTheNextChange) {
  struct Row {
    const char* name;
    const char* contents;
    std::size_t survivors;
  };
  // In the last row only the first, complete entry loads; the entry missing fields, the number and
  // the null are skipped, so one survivor remains.
  const std::vector<Row> rows = {
      {"truncated", R"([{"Name":"a","Value":"1","Domain":"example.com","Path":"/","Expi)", 0},
      {"not JSON", "\x01\x02garbage", 0},
      {"not a list", R"({"Name":"a"})", 0},
      {"one bad entry among good ones",
       R"([{"Name":"a","Value":"1","Domain":"example.com","Path":"/","Expires":{"NSDate":1792567680}},
           {"Name":"b"}, 7, null])",
       1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string file = pathFor(std::string("corrupt-") + row.name + ".json");
    // Plants the broken contents where the store will look when it opens.
    ASSERT_TRUE(Files::writeAtomically(file, std::string(row.contents)).ok());
    CookieStorage storage(file);
    EXPECT_EQ(storage.cookies().size(), row.survivors);

    // The change writes the file from what the store holds, so the reopened store sees the
    // survivors plus "fresh".
    storage.setCookie(makeCookie("fresh", "1", "example.com", "/", kNow + 60));
    CookieStorage relaunched(file);
    EXPECT_EQ(relaunched.cookies().size(), row.survivors + 1);
  }
}

// Each row batches a valid cookie with one whose name, value, domain or path holds bytes that are
// not valid UTF-8. Only the bad cookie is refused, with a message on stderr, and the file keeps
// taking later changes.
TEST_F(CookieStorageTest, CookiesThatAreNotUtf8AreRefusedAndTheFileStaysWritable) {
  struct Row {
    const char* name;
    HTTPCookie cookie;
  };
  const std::vector<Row> rows = {
      {"name", makeCookie("bad\xff", "1", "example.com", "/", kNow + 60)},
      {"value", makeCookie("bad", "\xc3\x28", "example.com", "/", kNow + 60)},
      {"domain from a host", makeCookie("bad", "1", "\xfe.example.com", "/", kNow + 60)},
      {"path", makeCookie("bad", "1", "example.com", "/\x80", kNow + 60)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string file = pathFor(std::string("bytes-") + row.name + ".json");
    CookieStorage storage(file);
    ::testing::internal::CaptureStderr();
    storage.setCookies({makeCookie("good", "1", "example.com", "/", kNow + 60), row.cookie});
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not UTF-8"), std::string::npos);
    // A later change proves the refusal left the file writable.
    storage.setCookie(makeCookie("later", "2", "example.com", "/", kNow + 60));

    CookieStorage relaunched(file);
    // Both valid cookies have path "/", so the header follows creation order.
    EXPECT_EQ(relaunched.cookieHeaderForURL("http://example.com/"), "good=1; later=2");
  }
}

TEST_F(CookieStorageTest, ACookieBatchWritesTheFileOnce) {
  std::string file = pathFor("batch.json");
  CookieStorage storage(file);
  storage.setCookie(makeCookie("first", "1", "example.com", "/", kNow + 60));
  // The first write is waited out before counting starts, so it is not among the replacements
  // counted.
  Files::waitForLaterWrites();
  testing::FileReplacements replacements(file);
  std::vector<std::string> headers;
  // 300 headers go into a single call below.
  for (int i = 0; i < 300; ++i) headers.push_back("c" + std::to_string(i) + "=v; Max-Age=600");
  storage.setCookiesFromResponseHeaders(headers, "http://example.com/");
  Files::waitForLaterWrites();
  std::vector<HTTPCookie> batch;
  for (int i = 0; i < 300; ++i) batch.push_back(makeCookie("d" + std::to_string(i), "v", "example.com", "/", kNow + 60));
  storage.setCookies(batch);
  Files::waitForLaterWrites();
  // Two batch calls give exactly two replacements of the file, one per call and not one per
  // cookie.
  EXPECT_EQ(replacements.count(), 2);
  // 1 + 300 + 300 = 601; the names c0 to c299 and d0 to d299 are all distinct, so nothing is
  // replaced.
  EXPECT_EQ(CookieStorage(file).cookies().size(), 601u);
}

TEST_F(CookieStorageTest, AFailedWriteIsMadeAgainAtTheNextChangeEvenWithTheSameCookies) {
  const std::string folder = pathFor("blocked");
  // A plain file where the folder should be makes writing Cookies.json inside it fail.
  ASSERT_TRUE(Files::writeAtomically(folder, std::string("a file where the folder goes")).ok());
  const std::string file = folder + "/Cookies.json";
  CookieStorage storage(file);
  ::testing::internal::CaptureStderr();
  storage.setCookie(makeCookie("uid", "42", "example.com", "/", kNow + 600));
  Files::waitForLaterWrites();
  // The failed write is reported on stderr.
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
  // With the blocking file gone, the next write can succeed.
  ASSERT_TRUE(Files::remove(folder).ok());
  // The same cookie again: the store holds nothing new, but the file never
  // got it.
  storage.setCookie(makeCookie("uid", "42", "example.com", "/", kNow + 600));
  // Expects the repeated, identical cookie to reach the file, because the store's earlier write
  // never landed.
  EXPECT_EQ(CookieStorage(file).cookieHeaderForURL("http://example.com/"), "uid=42");
}

// A leftover named after this store's file plus a ".tmp-" suffix is deleted when the store opens,
// and its contents are not loaded.
TEST_F(CookieStorageTest, LeftoversOfInterruptedWritesGoWhenTheStoreOpens) {
  std::string file = pathFor("leftover.json");
  ASSERT_TRUE(Files::writeAtomically(file + ".tmp-Ab12Cd", std::string("[{\"half")).ok());
  ASSERT_TRUE(Files::writeAtomically(pathFor("other.json.tmp-Ab12Cd"), std::string("x")).ok());
  CookieStorage storage(file);
  // No main file exists and the half-written leftover is not read, so the store starts empty.
  EXPECT_TRUE(storage.cookies().empty());
  EXPECT_FALSE(Files::exists(file + ".tmp-Ab12Cd"));
  // Another file's leftover is its own store's to remove.
  EXPECT_TRUE(Files::exists(pathFor("other.json.tmp-Ab12Cd")));
}

TEST_F(CookieStorageTest, CookiesExpireAsTheClockPasses) {
  std::string file = pathFor("expiry.json");
  CookieStorage storage(file);
  storage.setCookiesFromResponseHeaders({"short=1; Max-Age=60", "long=2; Max-Age=3600"}, "http://example.com/");
  // At kNow + 59 neither cookie has reached its expiry.
  RunLoop::main().advance(59);
  EXPECT_EQ(storage.cookieHeaderForURL("http://example.com/"), "short=1; long=2");

  // At kNow + 60 the short cookie's expiry equals the clock, and it is already gone.
  RunLoop::main().advance(1);
  EXPECT_EQ(storage.cookieHeaderForURL("http://example.com/"), "long=2");
  // The expired cookie leaves cookies() as well, not only the request header.
  ASSERT_EQ(storage.cookies().size(), 1u);
  // Dropped from the file as well.
  CookieStorage relaunched(file);
  // Reopening the file shows the expired cookie was also removed from disk.
  ASSERT_EQ(relaunched.cookies().size(), 1u);
  EXPECT_EQ(relaunched.cookies()[0].name, "long");
}

// Four threads each add 25 cookies with distinct names, interleaving writes and header reads on
// the one store.
TEST_F(CookieStorageTest, ConcurrentWritersLoseNoCookie) {
  std::string file = pathFor("threads.json");
  CookieStorage storage(file);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The store is captured by reference; all threads are joined before it goes out of scope.
    threads.emplace_back([&storage, t] {
      for (int i = 0; i < 25; ++i) {
        std::string name = "c" + std::to_string(t) + "_" + std::to_string(i);
        storage.setCookiesFromResponseHeaders({name + "=v; Max-Age=600"}, "http://example.com/");
        (void)storage.cookieHeaderForURL("http://example.com/");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 4 × 25 = 100 distinct cookies, so none may be lost in memory.
  EXPECT_EQ(storage.cookies().size(), 100u);
  // The file reopened after the threads finish must also hold all 100.
  EXPECT_EQ(CookieStorage(file).cookies().size(), 100u);
}

}  // namespace
}  // namespace kelvo
