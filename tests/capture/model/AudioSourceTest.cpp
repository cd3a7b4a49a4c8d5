/*
 * Tests the audio source model: a source exists when it holds data, even zero bytes, or a
 * non-empty local or server address, and empty() reports the opposite. Data is held through the
 * caller's shared pointer. The shared empty source is a single instance; each of the six setters
 * tried on it throws, and it keeps reporting zero duration and no data.
 */
#include "capture/model/AudioSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/model/AudioRecorder.h"
#include "capture/model/EmptyAudioSource.h"
#include "platform/foundation/Exception.h"

namespace kelvo {
namespace {

TEST(AudioSource, ExistsWithBytesOrANonEmptyAddress) {
  struct Row {
    const char* name;
    std::function<void(AudioSource&)> fill;
    bool exists;
  };
  // A set but empty byte buffer counts as audio, unlike an empty address; duration, sample rate
  // and channel count alone do not make audio exist.
  const std::vector<Row> rows = {
      {"new", [](AudioSource&) {}, false},
      {"an empty local path only", [](AudioSource& a) { a.setLocalURL(""); }, false},
      {"an empty server address only", [](AudioSource& a) { a.setNetURL(""); }, false},
      {"a server address", [](AudioSource& a) { a.setNetURL("http://files.example/v.mp3"); }, true},
      {"a local path", [](AudioSource& a) { a.setLocalURL("/tmp/x.caf"); }, true},
      {"bytes set but none in them", [](AudioSource& a) { a.setData(std::make_shared<const Bytes>()); }, true},
      {"a length and format alone", [](AudioSource& a) {
         a.setDuration(3);
         a.setSampleRate(11025);
         a.setNumberOfChannels(2);
       },
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AudioSource audio;
    row.fill(audio);
    EXPECT_EQ(audio.exists(), row.exists);
    EXPECT_EQ(audio.empty(), !row.exists);
  }
}

TEST(AudioSource, DataIsHeldNotCopied) {
  auto bytes = std::make_shared<const Bytes>(Bytes{1, 2, 3});
  AudioSource audio;
  audio.setData(bytes);
  // Equal raw pointers show the source keeps the caller's buffer itself rather than a copy.
  EXPECT_EQ(audio.data().get(), bytes.get());
}

// Each tried setter on the empty source throws Exception with the same name and reason, and the
// checks after the loop show that no write left a trace.
TEST(AudioSource, TheEmptySourceIsOneAndRefusesEveryWrite) {
  auto empty = AudioSource::emptySource();
  EXPECT_EQ(empty, AudioSource::emptySource());
  EXPECT_FALSE(empty->exists());
  EXPECT_TRUE(empty->empty());
  struct Row {
    const char* name;
    std::function<void(AudioSource&)> write;
  };
  const std::vector<Row> rows = {
      {"data", [](AudioSource& a) { a.setData(std::make_shared<const Bytes>(Bytes{1})); }},
      {"duration", [](AudioSource& a) { a.setDuration(3); }},
      {"netURL", [](AudioSource& a) { a.setNetURL("http://files.example/v.mp3"); }},
      {"localURL", [](AudioSource& a) { a.setLocalURL("/tmp/x.caf"); }},
      {"numberOfChannels", [](AudioSource& a) { a.setNumberOfChannels(2); }},
      {"sampleRate", [](AudioSource& a) { a.setSampleRate(11025); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      row.write(*empty);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), "illegal setting value");
      EXPECT_EQ(e.reason(), "empty audio source can't be set value");
    }
  }
  EXPECT_EQ(empty->duration(), 0);
  EXPECT_EQ(empty->data(), nullptr);
}

}  // namespace
}  // namespace kelvo
