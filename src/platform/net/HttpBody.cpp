#include "platform/net/HttpBody.h"

#include <random>
#include <string_view>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/ValueConversion.h"

namespace kelvo::HttpBody {
namespace {

// A field or file name inside a quoted Content-Disposition parameter: a quote
// or a line break there would end the parameter or the header early.
std::string quotedParameter(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '"') out += "%22";
    else if (c == '\r') out += "%0D";
    else if (c == '\n') out += "%0A";
    else out += c;
  }
  return out;
}

void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

std::string fieldText(const Value& value) {
  // The server and the response cache's stored keys expect reals written out
  // in full, never in exponent form.
  if (value.is_number_float()) return ValueConversion::decimalTextFromDouble(value.get<double>());
  if (auto text = ValueConversion::textFromValue(value)) return *text;
  return value.is_null() ? std::string() : value.dump();
}

FormFields formFields(const Value& object) {
  if (object.is_null()) return {};
  if (!object.is_object()) {
    throw Exception(kInvalidArgumentException, "form fields must be an object, not " + std::string(object.type_name()));
  }
  FormFields fields;
  fields.reserve(object.size());
  for (const auto& [key, value] : object.items()) fields.emplace_back(key, fieldText(value));
  return fields;
}

std::string formUrlEncoded(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    out += Text::percentEncode(name);
    out += '=';
    out += Text::percentEncode(value);
  }
  return out;
}

MultipartFrame multipartFrame(const FormFields& fields, const FilePart& file, const std::string& boundary) {
  MultipartFrame frame;
  Bytes& head = frame.head;
  for (const auto& [name, value] : fields) {
    append(head, "--" + boundary + "\r\n");
    append(head, "Content-Disposition: form-data; name=\"" + quotedParameter(name) + "\"\r\n\r\n");
    append(head, value);
    append(head, "\r\n");
  }
  append(head, "--" + boundary + "\r\n");
  append(head, "Content-Disposition: form-data; name=\"" + quotedParameter(file.name) + "\"; filename=\"" +
                   quotedParameter(file.fileName) + "\"\r\n");
  append(head, "Content-Type: " + (file.mimeType.empty() ? std::string("application/octet-stream") : file.mimeType) +
                   "\r\n\r\n");
  append(frame.tail, "\r\n--" + boundary + "--\r\n");
  return frame;
}

std::string makeBoundary() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string boundary = "KelvoFormBoundary";
  for (int i = 0; i < 24; ++i) boundary += kHex[digit(device)];
  return boundary;
}

}  // namespace kelvo::HttpBody
