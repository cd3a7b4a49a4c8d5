#include "platform/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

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
  // Read in place: every reply is checked by its type.
  const auto found = std::find_if(headers.begin(), headers.end(),
                                  [](const auto& header) { return headerNamesEqual(header.first, "Content-Type"); });
  if (found == headers.end()) return {};
  std::string_view type(found->second);
  type = type.substr(0, type.find(';'));
  const auto first = type.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  type = type.substr(first, type.find_last_not_of(" \t") - first + 1);
  std::string mime(type);
  std::transform(mime.begin(), mime.end(), mime.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return mime;
}

}  // namespace kelvo
