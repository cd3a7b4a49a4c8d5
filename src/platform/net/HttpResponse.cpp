#include "platform/net/HttpResponse.h"

#include "platform/net/HeaderName.h"

namespace kelvo {

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (headerNamesEqual(key, name)) return value;
  }
  return std::nullopt;
}

std::vector<std::string> HttpResponse::headerValues(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : headers) {
    if (headerNamesEqual(key, name)) values.push_back(value);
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
