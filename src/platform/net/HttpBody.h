// Request bodies of the HTTP client library: URL-form fields and multipart
// forms with one file part. Stateless functions; thread-safe.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

namespace kelvo {

// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// The file part of a multipart form.
struct FilePart {
  Bytes bytes;
  // The form field the file is sent under.
  std::string name;
  std::string fileName;
  // "application/octet-stream" when empty.
  std::string mimeType;
};

namespace HttpBody {

// One field's text: strings as they stand; numbers and booleans as the
// platform writes them (ValueConversion: "12", "1.5", "1", "0"); null as "";
// arrays and objects as compact JSON text.
std::string fieldText(const Value& value);

// The fields of a `Value` object, in its order, each as fieldText gives it.
// A null `Value` gives no fields.
// Throws kelvo::Exception (kInvalidArgumentException) for any other non-object.
FormFields formFields(const Value& object);

// "name=value&..." with names and values percent-encoded (everything but
// ALPHA, DIGIT and "-._~" is escaped, a space as "%20").
std::string formUrlEncoded(const FormFields& fields);

// A multipart/form-data body: one part per field, in order, then the file
// part, each delimited by `boundary`. Requires: `boundary` occurs in no
// field and not in the file's bytes (a random one does not).
Bytes multipart(const FormFields& fields, const FilePart& file, const std::string& boundary);

// A fresh random boundary for multipart().
std::string makeBoundary();

}  // namespace HttpBody
}  // namespace kelvo
