#include "platform/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace kelvo {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

std::vector<std::string> HttpResponse::headerValues(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) values.push_back(value);
  }
  return values;
}

std::string HttpResponse::mimeType() const {
  const auto type = header("Content-Type");
  if (!type) return {};
  std::string mime = type->substr(0, type->find(';'));
  const auto first = mime.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  mime = mime.substr(first, mime.find_last_not_of(" \t") - first + 1);
  std::transform(mime.begin(), mime.end(), mime.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return mime;
}

}  // namespace kelvo
