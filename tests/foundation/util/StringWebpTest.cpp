#include "foundation/util/StringWebp.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(StringWebp, AsksForWebpOnce) {
  struct Row {
    const char* name;
    const char* url;
    const char* webp;
  };
  const Row rows[] = {
      {"a picture", "http://img.example.com/a_2.jpg", "http://img.example.com/a_2.jpg?webp"},
      {"already asked", "http://img.example.com/a.jpg?webp", "http://img.example.com/a.jpg?webp"},
      {"webp elsewhere in the address", "http://h/webp/a.jpg", "http://h/webp/a.jpg?webp"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StringWebp::webpURL(row.url), row.webp);
  }
}

}  // namespace
}  // namespace kelvo
