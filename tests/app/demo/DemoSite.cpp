/*
 * Starts a loopback fixture server with routes over a DemoStore and sends it real HTTP requests
 * through libcurl, returning each reply as an Answer. Both constructors end in open(), which opens
 * the store, starts the server, lets the caller's AddRoutes register handlers against the store
 * and context, and logs in user "20817" so that get() and post() carry that session cookie. Every
 * request goes through send(), which builds the query or form with encoded() and gathers the body
 * and headers with collect().
 */
#include "DemoSite.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include "DemoAccounts.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "support/TestSandbox.h"

namespace kelvo::demo::sitetest {
namespace {

// libcurl write and header callback: appends each chunk to the std::string given as user data.
// Returning size*count tells curl the whole chunk was taken; a smaller count would abort the
// transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// Percent-escapes each name and value and joins the pairs with '&', in the given order and with
// duplicates kept. {{"q","a b"},{"n","1"}} gives "q=a%20b&n=1". No params give "", so send() adds
// no '?'.
std::string encoded(CURL* curl, const Params& params) {
  std::string text;
  for (const auto& [name, value] : params) {
    char* escapedName = curl_easy_escape(curl, name.c_str(), static_cast<int>(name.size()));
    char* escapedValue = curl_easy_escape(curl, value.c_str(), static_cast<int>(value.size()));
    if (!text.empty()) text += '&';
    text += std::string(escapedName) + "=" + escapedValue;
    curl_free(escapedName);
    curl_free(escapedValue);
  }
  return text;
}

}  // namespace

long Answer::code() const {
  // Any missing level gives -99999: a body that is not an object, no result, or no resultCode. A
  // resultCode without "code" gives the same.
  if (!json.is_object() || !json.contains("result") || !json["result"].contains("resultCode")) return -99999;
  return json["result"]["resultCode"].value("code", -99999L);
}

const Value& Answer::value() const {
  static const Value none;
  // Returns a function-local static null when absent, so the reference stays valid after the
  // Answer is gone.
  if (!json.is_object() || !json.contains("result") || !json["result"].contains("value")) return none;
  return json["result"]["value"];
}

DemoSite::DemoSite(const Value& data, const AddRoutes& addRoutes) {
  const std::string dataDir = kelvo::testing::sandboxRoot() + "/demo-data";
  // The records go into demo-data/records.json under the sandbox root. A failed write is only a
  // non-fatal test failure, and open() still runs.
  EXPECT_TRUE(Files::createDirectory(dataDir).ok());
  EXPECT_TRUE(Files::writeAtomically(dataDir + "/records.json", data.dump()).ok());
  open(dataDir, addRoutes);
}

DemoSite::DemoSite(const std::string& dataDir, const AddRoutes& addRoutes) { open(dataDir, addRoutes); }

void DemoSite::open(const std::string& dataDir, const AddRoutes& addRoutes) {
  // The empty path opens the store with no file of its own.
  auto opened = DemoStore::open("", dataDir);
  EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().description);
  // On failure store_ stays null. context_ then carries a null store, no routes are added and
  // demoSession_ stays empty, so get() and post() go out with no cookie.
  store_ = opened.ok() ? std::move(*opened) : nullptr;
  EXPECT_TRUE(server_.start().ok());
  context_ = DemoContext{server_.baseUrl(), "20817", store_.get()};
  if (store_) {
    addRoutes(server_, *store_, context_);
    // sessionOf() dereferences store_, so it is called only inside this check.
    demoSession_ = sessionOf("20817");
  }
}

// Requires an opened store. The result has the form "<session cookie>=<id from openSession>".
std::string DemoSite::sessionOf(const std::string& userId) {
  return std::string(DemoContext::kSessionCookie) + "=" + openSession(*store_, userId);
}

// Members are destroyed in reverse order, store_ before server_. Stopping the server here keeps
// routes that were handed *store_ from serving while the store is destroyed.
DemoSite::~DemoSite() { server_.stop(); }

Answer DemoSite::get(const std::string& path, const Params& params) const {
  return send("GET", path, params, demoSession_);
}

Answer DemoSite::post(const std::string& path, const Params& params) const {
  return send("POST", path, params, demoSession_);
}

Answer DemoSite::getWithCookie(const std::string& path, const Params& params, const std::string& cookie,
                               const std::string& device) const {
  return send("GET", path, params, cookie, device);
}

Answer DemoSite::send(const std::string& method, const std::string& path, const Params& params,
                      const std::string& cookie, const std::string& device) const {
  Answer answer;
  CURL* curl = curl_easy_init();
  const std::string form = encoded(curl, params);
  std::string url = server_.url(path);
  // GET and HEAD carry the params in the query; POST sends them as the body.
  if (method != "POST" && !form.empty()) url += "?" + form;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // A 30-second limit turns a hung route into a failed request rather than a hung test.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  std::string headers;
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &headers);
  // COPYPOSTFIELDS copies the form, so the local string need not outlive the transfer. An empty
  // form still goes out as a POST.
  if (method == "POST") curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, form.c_str());
  if (!cookie.empty()) curl_easy_setopt(curl, CURLOPT_COOKIE, cookie.c_str());
  if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  // The client's identity: platform, OS, build, version, channel, maker,
  // model, vendor identifier, app id.
  const std::string identity = "KX-UA: IOS_9.3_412_4.1.2_AppStore_Apple_iPhone8,1_" + device + "_kelvo";
  // With no device, passing null leaves out any custom header. The list is freed only after the
  // handle is cleaned up.
  curl_slist* headerList = device.empty() ? nullptr : curl_slist_append(nullptr, identity.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
  const CURLcode sent = curl_easy_perform(curl);
  // This failure is non-fatal: on a transport error the Answer still comes back, with status 0
  // when no response arrived.
  EXPECT_EQ(sent, CURLE_OK) << method << " " << url;
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headerList);
  answer.status = static_cast<int>(status);
  answer.headers = headers;
  // The third argument keeps a body that is not JSON, such as a HEAD's empty one, from throwing.
  // code() and value() then report their absent results.
  answer.json = Value::parse(answer.body, nullptr, false);
  // Only the first Set-Cookie for the session cookie is used, matched case-sensitively. It keeps
  // name=value up to the first ';', so "Set-Cookie: X=abc; Path=/" gives "X=abc".
  const std::string named = std::string("Set-Cookie: ") + DemoContext::kSessionCookie + "=";
  if (const auto at = headers.find(named); at != std::string::npos) {
    const auto start = at + std::string("Set-Cookie: ").size();
    answer.session = headers.substr(start, headers.find(';', start) - start);
  }
  return answer;
}

}  // namespace kelvo::demo::sitetest
