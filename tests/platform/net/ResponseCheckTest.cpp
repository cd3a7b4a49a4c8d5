#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/HttpResponse.h"
#include "platform/net/ResponseCheck.h"
#include "platform/net/URLError.h"

namespace kelvo {
namespace {

TEST(ResponseCheck, ACompoundCheckAcceptsWhenAnyOfItsChecksAccepts) {
  ResponseCheck image = ResponseCheck::image();
  image.maxStatus = 399;
  ResponseCheck plain;
  plain.contentTypes = {"text/html", "text/plain", "audio/mpeg"};
  const std::vector<ResponseCheck> compound = {image, ResponseCheck::json(), plain};

  struct Row {
    const char* name;
    std::vector<ResponseCheck> checks;
    int status;
    const char* contentType;  // nullptr: no Content-Type header
    bool bodyIsEmpty;
    long expectedCode;  // 0: accepted
  } rows[] = {
      // Parameters and case of the header do not matter.
      {"json with parameters", compound, 200, "Application/JSON; charset=UTF-8", false, 0},
      {"javascript", compound, 200, "text/javascript", false, 0},
      {"image redirect status", compound, 301, "image/jpeg", false, 0},
      {"json outside its range", compound, 301, "application/json", false, URLError::kCannotDecodeContentData},
      {"no check takes the status", compound, 400, "image/png", false, URLError::kBadServerResponse},
      // Nothing whose type could be wrong.
      {"no type, no body", compound, 200, nullptr, true, 0},
      {"no type, some body", compound, 200, nullptr, false, URLError::kCannotDecodeContentData},
      {"the default check takes any type", {ResponseCheck{}}, 299, "application/x-anything", false, 0},
      {"the default check ends at 299", {ResponseCheck{}}, 300, "text/plain", false, URLError::kBadServerResponse},
      {"no checks accept everything", {}, 500, "text/plain", false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    HttpResponse response;
    response.statusCode = row.status;
    if (row.contentType) response.headers = {{"content-type", row.contentType}};
    const auto verdict = ResponseCheck::validate(row.checks, response, row.bodyIsEmpty);
    if (row.expectedCode == 0) {
      EXPECT_TRUE(verdict.ok()) << verdict.error().description;
    } else {
      ASSERT_FALSE(verdict.ok());
      EXPECT_EQ(verdict.error().domain, URLError::kResponseDomain);
      EXPECT_EQ(verdict.error().code, row.expectedCode);
    }
  }
}

}  // namespace
}  // namespace kelvo
