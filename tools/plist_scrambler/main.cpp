// kelvo_plist_scrambler INPUT OUTPUT
//
// Reads the readable property list INPUT (XML or binary), and writes OUTPUT
// in the form DecryptPlist reads: the list serialised, gzip-compressed and
// scrambled. A list that does not parse fails the build here rather than the
// client at run time.
#include <cstdio>
#include <string>

#include "foundation/data/DecryptPlist.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

namespace {

int fail(const std::string& what, const kelvo::Error& error) {
  std::fprintf(stderr, "kelvo_plist_scrambler: %s: %s\n", what.c_str(), error.description.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kelvo_plist_scrambler INPUT OUTPUT\n");
    return 2;
  }
  const std::string input = argv[1];
  const std::string output = argv[2];

  auto list = kelvo::PropertyList::readFile(input);
  if (!list) return fail(input, list.error());
  if (!list->is_object() && !list->is_array()) {
    std::fprintf(stderr, "kelvo_plist_scrambler: %s: the top level is neither a dictionary nor an array\n",
                 input.c_str());
    return 1;
  }
  // Binary is the compact serialisation; the reader takes either format.
  auto serialised = kelvo::PropertyList::write(*list, kelvo::PropertyList::Format::Binary);
  if (!serialised) return fail(input, serialised.error());
  auto scrambled = kelvo::DecryptPlist::encrypt(*serialised);
  if (!scrambled) return fail(input, scrambled.error());
  auto written = kelvo::Files::writeAtomically(output, *scrambled);
  if (!written) return fail(output, written.error());
  return 0;
}
