// The command line of the client host: where the sandbox lives and which
// hosts the client talks to. Without hosts, the host serves demo replies from
// a loopback fixture server.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Result.h"

namespace kelvo::host {

struct HostOptions {
  std::optional<std::string> sandbox;
  std::optional<std::string> siteURL;
  std::optional<std::string> uploadURL;
  std::optional<std::string> statsURL;
  // A PNG of what the screen shows when the host finishes.
  std::optional<std::string> screenshot;
  // A folder that gets a PNG of the screen after each start-up step.
  std::optional<std::string> screenshots;
  // The script to run after start-up.
  std::optional<std::string> script;
  // The pictures of the phone's photo album, in the order given (each a
  // JPEG or PNG file); the camera photographs the first. Empty: the album
  // holds the bundle's sample picture.
  std::vector<std::string> photos;
  // The phone's contacts: a vCard 3.0 file.
  std::optional<std::string> contacts;
  // What the phone's microphone hears when dictation listens: a PCM WAV file.
  std::optional<std::string> speech;
  // The phone's microphone: a WAV file of 16-bit PCM that recordings are
  // made from. None: the phone has no audio input.
  std::optional<std::string> voice;
  // Location services on, each request answered with this fix (latitude,
  // longitude in degrees); none: location services are off.
  std::optional<std::pair<double, double>> location;
  // The demo server's port; none: KELVO_DEMO_PORT, else the default.
  std::optional<int> demoPort;
  // The most a script step waits for what it acts on, in seconds; none:
  // the default (kDefaultStepWaitSeconds).
  std::optional<double> stepWait;
  // Starts without storing the demo account's login record.
  bool loggedOut = false;
  // The demo's page table marks the daily article page uncached, so that
  // articles open on the native screen.
  bool nativeDaily = false;
  // The demo's version check announces the build after this one.
  bool newVersion = false;
  // The client's log lines go to standard error too.
  bool verbose = false;
  bool help = false;
};

inline constexpr int kDefaultDemoPort = 8613;

// Parses argv[1...]; an unknown flag, a flag without its value, the
// "--flag=value" form and a port that is not one are errors.
Result<HostOptions> parseHostOptions(const std::vector<std::string>& args);

const char* hostUsage();

// The part of hostUsage() that lists the script commands, as the README
// lists them too.
const char* scriptCommandsHelp();

// "LAT,LON": two decimal numbers, latitude -90..90, longitude -180..180.
Result<std::pair<double, double>> parseLocation(const std::string& text);
// A port number 1-65535 written in digits only.
Result<int> parseDemoPort(const std::string& text);

}  // namespace kelvo::host
