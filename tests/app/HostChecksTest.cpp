#include "HostChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "support/FixtureServer.h"
#include "support/TestSandbox.h"

namespace kelvo::host {
namespace {

namespace fs = std::filesystem;

std::string scratch(const std::string& name) { return testing::sandboxRoot() + "/checks/" + name; }

TEST(HostChecks, AnUnusableSandboxIsNamedWithTheReason) {
  fs::create_directories(scratch(""));
  ASSERT_TRUE(Files::writeAtomically(scratch("a-file"), std::string("x")).ok());
  fs::create_symlink(scratch("loop-b"), scratch("loop-a"));
  fs::create_symlink(scratch("loop-a"), scratch("loop-b"));
  fs::create_directories(scratch("no-library"));
  ASSERT_TRUE(Files::writeAtomically(scratch("no-library/Library"), std::string("x")).ok());
  struct Row {
    const char* name;
    std::string root;
    bool usable;
  };
  const std::vector<Row> rows = {
      {"fresh folder", scratch("fresh"), true},
      {"a file", scratch("a-file"), false},
      {"a symlink loop", scratch("loop-a"), false},
      {"a file where Library belongs", scratch("no-library"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto checked = checkSandbox(row.root);
    EXPECT_EQ(checked.ok(), row.usable);
    if (checked.ok()) continue;
    EXPECT_EQ(checked.error().code, kSandboxUnusable);
    EXPECT_NE(checked.error().description.find(row.root), std::string::npos) << checked.error().description;
  }
}

TEST(HostChecks, ABundleWithoutAReadableInfoListIsRefused) {
  fs::create_directories(scratch("bad-bundle"));
  ASSERT_TRUE(Files::writeAtomically(scratch("bad-bundle/Info.plist"), std::string("<plist><dict>")).ok());
  struct Row {
    const char* name;
    std::string root;
    bool usable;
  };
  const std::vector<Row> rows = {
      {"the built bundle", Sandbox::bundleRoot(), true},
      {"missing", scratch("no-bundle"), false},
      {"damaged Info.plist", scratch("bad-bundle"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto checked = checkBundle(row.root);
    EXPECT_EQ(checked.ok(), row.usable);
    if (!checked.ok()) {
      EXPECT_EQ(checked.error().code, kBundleUnusable);
    }
  }
}

TEST(HostChecks, AServerThatCannotBeReachedIsNamedWithTheReason) {
  testing::FixtureServer live;
  ASSERT_TRUE(live.start().ok());
  std::string closedUrl;
  {
    testing::FixtureServer gone;
    ASSERT_TRUE(gone.start().ok());
    closedUrl = gone.baseUrl();
  }
  struct Row {
    const char* name;
    std::string url;
    long code;  // 0: reachable
  };
  const std::vector<Row> rows = {
      {"listening (any status will do)", live.url("/"), 0},
      {"nobody listening", closedUrl, kServerUnreachable},
      {"not a URL", "site.example", kServerURLInvalid},
      {"another scheme", "ftp://127.0.0.1/", kServerURLInvalid},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto checked = checkServer("site", row.url, 5);
    if (row.code == 0) {
      EXPECT_TRUE(checked.ok()) << checked.error().description;
      continue;
    }
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error().code, row.code);
    EXPECT_NE(checked.error().description.find("site server"), std::string::npos);
    EXPECT_NE(checked.error().description.find(row.url), std::string::npos) << checked.error().description;
  }
}

// A RIFF/WAVE file of mono PCM at 8 kHz holding `samples` of `bits` each.
Bytes wavFile(std::uint32_t samples, std::uint16_t format = 1, std::uint16_t bits = 16) {
  const auto le = [](Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const std::uint32_t bytes = bits / 8;
  Bytes out{'R', 'I', 'F', 'F'};
  le(out, 36 + samples * bytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  le(out, 16, 4);
  le(out, format, 2);
  le(out, 1, 2);
  le(out, 8000, 4);
  le(out, 8000 * bytes, 4);
  le(out, bytes, 2);
  le(out, bits, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  le(out, samples * bytes, 4);
  out.resize(out.size() + samples * bytes, 0);
  return out;
}

// The photo, the speech and the voice the host is given are looked at before the
// launch: a file of the wrong kind is one line naming it, not a blank
// camera or a microphone that hears nothing.
TEST(HostChecks, APhotoSpeechOrVoiceOfTheWrongKindIsRefusedInOneLine) {
  fs::create_directories(scratch("media"));
  const Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
  const Bytes jpeg{0xff, 0xd8, 0xff, 0xe0, 0, 16};
  ASSERT_TRUE(Files::writeAtomically(scratch("media/photo.png"), png).ok());
  ASSERT_TRUE(Files::writeAtomically(scratch("media/photo.jpg"), jpeg).ok());
  ASSERT_TRUE(Files::writeAtomically(scratch("media/speech.wav"), wavFile(800)).ok());
  // Format 2 is ADPCM: a WAV file, but not of PCM samples.
  ASSERT_TRUE(Files::writeAtomically(scratch("media/adpcm.wav"), wavFile(800, 2)).ok());
  // Plain PCM, but of 8-bit samples: dictation hears it, the recorder's
  // microphone reads 16-bit samples only.
  ASSERT_TRUE(Files::writeAtomically(scratch("media/8bit.wav"), wavFile(800, 1, 8)).ok());
  ASSERT_TRUE(Files::writeAtomically(scratch("media/notes.txt"), std::string("hello, not a sound")).ok());
  struct Row {
    const char* name;
    Result<void> (*check)(const std::string&);
    std::string path;
    std::string error;  // empty: usable
  };
  const std::vector<Row> rows = {
      {"a PNG photo", checkPhoto, scratch("media/photo.png"), ""},
      {"a JPEG photo", checkPhoto, scratch("media/photo.jpg"), ""},
      {"a WAV as the photo", checkPhoto, scratch("media/speech.wav"),
       scratch("media/speech.wav") + " is not a JPEG or PNG picture"},
      {"no photo", checkPhoto, scratch("media/none.png"), "cannot read the photo " + scratch("media/none.png")},
      {"a PCM WAV speech", checkSpeech, scratch("media/speech.wav"), ""},
      {"a text as the speech", checkSpeech, scratch("media/notes.txt"),
       scratch("media/notes.txt") + " is not a PCM WAV file"},
      {"a picture as the speech", checkSpeech, scratch("media/photo.png"),
       scratch("media/photo.png") + " is not a PCM WAV file"},
      {"a compressed WAV as the speech", checkSpeech, scratch("media/adpcm.wav"),
       scratch("media/adpcm.wav") + " is not a PCM WAV file"},
      {"no speech", checkSpeech, scratch("media/none.wav"), "cannot read the speech " + scratch("media/none.wav")},
      // Recordings are made from the voice: a picture or a text would be
      // recorded as a hiss of its bytes.
      {"a PCM WAV voice", checkVoice, scratch("media/speech.wav"), ""},
      {"a picture as the voice", checkVoice, scratch("media/photo.png"),
       scratch("media/photo.png") + " is not a 16-bit PCM WAV file"},
      {"a compressed WAV as the voice", checkVoice, scratch("media/adpcm.wav"),
       scratch("media/adpcm.wav") + " is not a 16-bit PCM WAV file"},
      {"an 8-bit PCM WAV speech", checkSpeech, scratch("media/8bit.wav"), ""},
      {"an 8-bit PCM WAV voice", checkVoice, scratch("media/8bit.wav"),
       scratch("media/8bit.wav") + " is not a 16-bit PCM WAV file"},
      {"no voice", checkVoice, scratch("media/none.wav"), "cannot read the voice " + scratch("media/none.wav")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto checked = row.check(row.path);
    if (row.error.empty()) {
      EXPECT_TRUE(checked.ok()) << checked.error().description;
      continue;
    }
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error().description, row.error);
  }
}

}  // namespace
}  // namespace kelvo::host
