#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/foundation/Url.h"

namespace kelvo {
namespace {

Url makeUrl(std::string scheme, std::string host, int port, std::string path, std::string query = "",
            std::string fragment = "") {
  return Url{std::move(scheme), std::move(host), port, std::move(path), std::move(query), std::move(fragment)};
}

TEST(Url, ParsesTheParts) {
  struct Row {
    const char* text;
    std::optional<Url> expected;
  };
  const std::vector<Row> rows = {
      {"http://example.com", makeUrl("http", "example.com", 0, "")},
      {"HTTPS://WWW.Example.COM/A/b?Q=1#Top", makeUrl("https", "www.example.com", 0, "/A/b", "Q=1", "Top")},
      {"http://127.0.0.1:8080/api/list?page=2", makeUrl("http", "127.0.0.1", 8080, "/api/list", "page=2")},
      {"http://user:secret@example.com:81/", makeUrl("http", "example.com", 81, "/")},
      {"http://[::1]:9000/x", makeUrl("http", "::1", 9000, "/x")},
      {"http://example.com?x=1", makeUrl("http", "example.com", 0, "", "x=1")},
      {"http://example.com/a#frag?not-query", makeUrl("http", "example.com", 0, "/a", "", "frag?not-query")},
      {"http://example.com/%E4%BD%A0", makeUrl("http", "example.com", 0, "/%E4%BD%A0")},
      {"file:///tmp/a.txt", makeUrl("file", "", 0, "/tmp/a.txt")},
      {"mailto:someone@example.com", makeUrl("mailto", "", 0, "someone@example.com")},
      {"example.com/path", std::nullopt},
      {"/relative/path", std::nullopt},
      {"", std::nullopt},
      {"http://", std::nullopt},
      {"http:///path", std::nullopt},
      {"http://example.com:99999/", std::nullopt},
      {"http://example.com:80a/", std::nullopt},
      {"http://exa mple.com/", std::nullopt},
      {"http://example.com/a\nb", std::nullopt},
      {"http://[::1/", std::nullopt},
      {"1http://example.com/", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Url::parse(row.text), row.expected);
  }
}

}  // namespace
}  // namespace kelvo
