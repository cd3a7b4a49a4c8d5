// Set-Cookie headers from a reply (one per input line) into a cookie store
// kept in a file, then what the next request sends and the next launch reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/Sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::useScratchSandbox();
  const std::string file = Sandbox::libraryPath() + "/FuzzCookies/Cookies.json";
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  {
    CookieStorage storage(file);
    storage.setCookiesFromResponseHeaders(fuzz::linesOf(data, size), "https://m.site.example/mobile/x.json");
    (void)storage.cookieHeaderForURL("https://m.site.example/mobile/y.json");
    (void)storage.cookieHeaderForURL("http://site.example/");
  }
  CookieStorage relaunched(file);
  (void)relaunched.cookies();
  return 0;
}
