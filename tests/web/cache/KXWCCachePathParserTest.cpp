#include "web/cache/KXWCCachePathParser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelvo {
namespace {

TEST(KXWCCachePathParser, RelativePathOfAnAddress) {
  // An empty expected value means the address must be refused, not mapped to an empty path.
  struct Row {
    const char* name;
    std::string url;
    std::optional<std::string> expected;
  };
  const std::vector<Row> rows = {
      {"http", "http://pages.example.test/a/b.js?x=1", "pages.example.test/a/b.js?x=1"},
      {"https", "https://pages.example.test/x.css", "pages.example.test/x.css"},
      {"fragment kept", "http://pages.example.test/p.html#top", "pages.example.test/p.html#top"},
      {"no scheme is its own path", "pages.example.test/x.css", "pages.example.test/x.css"},
      // Only "http://" and "https://" are removed: another scheme stays, and
      // its "//" is an empty segment.
      {"other scheme", "ftp://pages.example.test/x", std::nullopt},
      {"scheme not at the start", "x/http://pages.example.test/a.js", std::nullopt},
      {"empty", "", std::nullopt},
      {"scheme alone", "http://", std::nullopt},
      {"walks up", "http://pages.example.test/../../escape.js", std::nullopt},
      {"walks up at the start", "http://../escape.js", std::nullopt},
      {"dot segment", "http://pages.example.test/./a.js", std::nullopt},
      {"empty segment", "http://pages.example.test//a.js", std::nullopt},
      {"names a folder", "http://pages.example.test/", std::nullopt},
      // A "/" in the query is still a folder on disk.
      {"walks up in the query", "http://pages.example.test/a.js?x=/../../../escape", std::nullopt},
      {"dots inside a query value", "http://pages.example.test/a.js?p=..", "pages.example.test/a.js?p=.."},
      {"empty segment in the query", "http://pages.example.test/a.js?u=http://x", "pages.example.test/a.js?u=http://x"},
      {"dots inside a name", "http://pages.example.test/a..b.js", "pages.example.test/a..b.js"},
  };
  for (const auto& row : rows) {
    // All rows share one loop, so the row name is attached to any failure to show which address
    // broke.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(KXWCCachePathParser::pathComponentFromURL(row.url), row.expected);
  }
}

}  // namespace
}  // namespace kelvo
