#include "support/RecordedRequest.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Digest.h"

namespace kelvo::testing {
namespace {

using Pairs = RecordedRequest::Pairs;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string_view trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form decoding ("+" is a space). Lenient on purpose: a server records what
// arrives, so a malformed escape stays as it was sent rather than failing.
std::string formDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// A query or form body's pairs, at most kMostFields of them, none with a
// name longer than kKeptFieldBytes; the others are counted in `leftOut`.
Pairs parseFormPairs(std::string_view text, std::size_t& leftOut) {
  constexpr std::size_t kLongestName = RecordedRequest::kKeptFieldBytes;
  Pairs pairs;
  while (!text.empty()) {
    std::size_t end = text.find('&');
    std::string_view item = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (item.empty()) continue;
    std::size_t eq = item.find('=');
    const std::string_view name = item.substr(0, eq);
    // An escape is three bytes for one.
    if (pairs.size() >= RecordedRequest::kMostFields || name.size() > 3 * kLongestName) {
      ++leftOut;
      continue;
    }
    std::string decodedName = formDecode(name);
    if (decodedName.size() > kLongestName) {
      ++leftOut;
      continue;
    }
    pairs.emplace_back(std::move(decodedName),
                       eq == std::string_view::npos ? std::string() : formDecode(item.substr(eq + 1)));
  }
  return pairs;
}

// Splits "a=1; b=2" style lists at `separator`; a value may be a quoted
// string, which ends at the next quote and may hold the separator. Names of
// header parameters are case-insensitive, so callers compare them that way.
Pairs parseParameters(std::string_view text, char separator) {
  Pairs pairs;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t nameEnd = i;
    while (nameEnd < text.size() && text[nameEnd] != '=' && text[nameEnd] != separator) ++nameEnd;
    std::string name(trim(text.substr(i, nameEnd - i)));
    std::string value;
    i = nameEnd;
    if (i < text.size() && text[i] == '=') {
      ++i;
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
      if (i < text.size() && text[i] == '"') {
        std::size_t close = text.find('"', i + 1);
        if (close == std::string_view::npos) close = text.size();
        value = text.substr(i + 1, close - i - 1);
        i = std::min(close + 1, text.size());
        while (i < text.size() && text[i] != separator) ++i;
      } else {
        std::size_t end = text.find(separator, i);
        if (end == std::string_view::npos) end = text.size();
        value = trim(text.substr(i, end - i));
        i = end;
      }
    }
    if (i < text.size()) ++i;  // the separator
    if (!name.empty()) pairs.emplace_back(std::move(name), std::move(value));
  }
  return pairs;
}

std::optional<std::string> parameter(const Pairs& parameters, std::string_view name) {
  for (const auto& [key, value] : parameters) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

std::optional<std::string> firstValue(const Pairs& pairs, std::string_view name) {
  for (const auto& [key, value] : pairs) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// A Cookie header: "a=1; b=2". Values stay as sent, quotes included.
void appendCookies(std::string_view text, Pairs& cookies) {
  while (!text.empty()) {
    std::size_t end = text.find(';');
    std::string_view item = trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (item.empty()) continue;
    std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      cookies.emplace_back(std::string(item), std::string());
    } else {
      cookies.emplace_back(std::string(trim(item.substr(0, eq))), std::string(trim(item.substr(eq + 1))));
    }
  }
}

void parsePartHeaders(std::string_view block, RecordedRequest::Part& part) {
  while (!block.empty()) {
    std::size_t end = block.find("\r\n");
    std::string_view line = block.substr(0, end);
    block = end == std::string_view::npos ? std::string_view() : block.substr(end + 2);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = trim(line.substr(0, colon));
    std::string_view value = trim(line.substr(colon + 1));
    if (equalsIgnoringCase(name, "Content-Disposition")) {
      std::size_t semicolon = value.find(';');
      if (semicolon == std::string_view::npos) continue;
      Pairs parameters = parseParameters(value.substr(semicolon + 1), ';');
      part.name = parameter(parameters, "name").value_or("");
      part.filename = parameter(parameters, "filename").value_or("");
    } else if (equalsIgnoringCase(name, "Content-Type")) {
      part.contentType = value;
    }
  }
}

std::vector<RecordedRequest::Part> parseMultipart(std::string_view body, std::string_view boundary,
                                                  std::size_t& leftOut) {
  std::vector<RecordedRequest::Part> parts;
  const std::string delimiter = "--" + std::string(boundary);
  const std::string nextDelimiter = "\r\n" + delimiter;
  std::size_t pos = body.find(delimiter);
  if (boundary.empty() || pos == std::string_view::npos) return parts;
  pos += delimiter.size();
  while (pos < body.size()) {
    if (body.compare(pos, 2, "--") == 0) break;  // the closing delimiter
    if (body.compare(pos, 2, "\r\n") != 0) break;
    pos += 2;
    RecordedRequest::Part part;
    std::size_t dataStart;
    // Headers no longer than a name may be: a part's are a line or two.
    bool taken = parts.size() < RecordedRequest::kMostFields;
    if (body.compare(pos, 2, "\r\n") == 0) {
      dataStart = pos + 2;  // a part without headers
    } else {
      std::size_t headersEnd = body.find("\r\n\r\n", pos);
      if (headersEnd == std::string_view::npos) break;
      taken = taken && headersEnd - pos <= RecordedRequest::kKeptFieldBytes;
      if (taken) parsePartHeaders(body.substr(pos, headersEnd - pos), part);
      dataStart = headersEnd + 4;
    }
    std::size_t dataEnd = body.find(nextDelimiter, dataStart);
    if (dataEnd == std::string_view::npos) break;
    pos = dataEnd + nextDelimiter.size();
    if (!taken) {
      ++leftOut;
      continue;
    }
    part.data = body.substr(dataStart, dataEnd - dataStart);
    part.size = part.data.size();
    part.digest = Digest::sha256Hex(std::string_view(part.data));
    parts.push_back(std::move(part));
  }
  return parts;
}

std::size_t pairsFootprint(const Pairs& pairs) {
  std::size_t bytes = 0;
  for (const auto& [name, value] : pairs) bytes += sizeof(Pairs::value_type) + name.size() + value.size();
  return bytes;
}

std::size_t partFootprint(const RecordedRequest::Part& part) {
  return sizeof(RecordedRequest::Part) + part.name.size() + part.filename.size() + part.contentType.size() +
         part.data.size() + part.digest.size();
}

}  // namespace

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

std::optional<std::string> RecordedRequest::queryParam(std::string_view name) const {
  return firstValue(queryParams, name);
}

std::optional<std::string> RecordedRequest::cookie(std::string_view name) const { return firstValue(cookies, name); }

std::optional<std::string> RecordedRequest::formField(std::string_view name) const {
  return firstValue(formFields, name);
}

const RecordedRequest::Part* RecordedRequest::part(std::string_view name) const {
  auto it = std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.name == name; });
  return it == parts.end() ? nullptr : &*it;
}

RecordedRequest RecordedRequest::parse(std::string method, std::string target, Pairs headers, std::string body) {
  RecordedRequest request;
  request.method = std::move(method);
  request.target = std::move(target);
  std::size_t question = request.target.find('?');
  request.path = request.target.substr(0, question);
  if (question != std::string::npos) request.query = request.target.substr(question + 1);
  request.queryParams = parseFormPairs(request.query, request.leftOut);
  request.headers = std::move(headers);
  request.body = std::move(body);
  request.bodySize = request.body.size();
  request.bodyDigest = Digest::sha256Hex(std::string_view(request.body));

  for (const auto& [name, value] : request.headers) {
    if (equalsIgnoringCase(name, "Cookie")) appendCookies(value, request.cookies);
  }

  const std::string contentType = request.header("Content-Type").value_or("");
  if (startsWithIgnoringCase(contentType, "application/x-www-form-urlencoded")) {
    request.formFields = parseFormPairs(request.body, request.leftOut);
  } else if (startsWithIgnoringCase(contentType, "multipart/form-data")) {
    std::size_t semicolon = contentType.find(';');
    if (semicolon != std::string::npos) {
      Pairs parameters = parseParameters(std::string_view(contentType).substr(semicolon + 1), ';');
      request.parts = parseMultipart(request.body, parameter(parameters, "boundary").value_or(""), request.leftOut);
    }
  }
  return request;
}

RecordedRequest RecordedRequest::kept() const {
  RecordedRequest record;
  record.method = method;
  record.target = target;
  record.path = path;
  record.query = query;
  record.bodyKept = body.size() <= kKeptBodyBytes;
  if (record.bodyKept) record.body = body;
  record.bodySize = bodySize;
  record.bodyDigest = bodyDigest;
  record.leftOut = leftOut;
  std::size_t used = record.footprint();
  // Whether what costs `bytes` still fits; counts it in or leaves it out.
  const auto fits = [&](std::size_t bytes) {
    if (bytes > kKeptRecordBytes - std::min(used, kKeptRecordBytes)) {
      ++record.leftOut;
      return false;
    }
    used += bytes;
    return true;
  };
  const auto keepPairs = [&](const Pairs& from, Pairs& to, bool whole) {
    for (const auto& [name, value] : from) {
      const bool valueKept = whole || value.size() <= kKeptFieldBytes;
      if (fits(sizeof(Pairs::value_type) + name.size() + (valueKept ? value.size() : 0))) {
        to.emplace_back(name, valueKept ? value : std::string());
      }
    }
    to.shrink_to_fit();
  };
  keepPairs(headers, record.headers, true);
  keepPairs(cookies, record.cookies, true);
  keepPairs(queryParams, record.queryParams, true);
  keepPairs(formFields, record.formFields, record.bodyKept);
  for (const auto& part : parts) {
    Part keptPart{part.name, part.filename, part.contentType, {}, part.size, part.digest};
    if (record.bodyKept || part.data.size() <= kKeptFieldBytes) keptPart.data = part.data;
    if (fits(partFootprint(keptPart))) record.parts.push_back(std::move(keptPart));
  }
  record.parts.shrink_to_fit();
  return record;
}

std::size_t RecordedRequest::footprint() const {
  std::size_t bytes = sizeof(RecordedRequest) + method.size() + target.size() + path.size() + query.size() +
                      body.size() + bodyDigest.size();
  for (const auto* pairs : {&queryParams, &headers, &cookies, &formFields}) bytes += pairsFootprint(*pairs);
  for (const auto& part : parts) bytes += partFootprint(part);
  return bytes;
}

}  // namespace kelvo::testing
