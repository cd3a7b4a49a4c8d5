// Error domains and codes of the HTTP client library. Transport failures use
// the platform's URL-loading domain and code numbers, so callers compare them
// as they would on the phone; replies refused by a manager's response checks
// use their own domain. Constants only.
#pragma once

namespace kelvo::URLError {

// Transport failures: time-outs, connections refused or lost, malformed
// replies, undecodable bodies.
inline constexpr const char* kDomain = "NSURLErrorDomain";
// A reply that arrived whole but that the manager's response checks refused
// (status outside every acceptable range, or content type none accepts).
inline constexpr const char* kResponseDomain = "KelvoHTTPResponseErrorDomain";

inline constexpr long kUnknown = -1;
// Cancelled by the caller. Set on the cancelled transfer, never delivered.
inline constexpr long kCancelled = -999;
inline constexpr long kBadURL = -1000;
inline constexpr long kTimedOut = -1001;
inline constexpr long kUnsupportedURL = -1002;
inline constexpr long kCannotFindHost = -1003;
inline constexpr long kCannotConnectToHost = -1004;
inline constexpr long kNetworkConnectionLost = -1005;
inline constexpr long kHTTPTooManyRedirects = -1007;
// kDomain: the server broke the protocol. kResponseDomain: the status code
// is not acceptable.
inline constexpr long kBadServerResponse = -1011;
// kDomain: a content-encoded body that does not decode. kResponseDomain: the
// content type is not acceptable.
inline constexpr long kCannotDecodeContentData = -1016;
// The reply is not HTTP.
inline constexpr long kCannotParseResponse = -1017;
// The reply's body (decoded) grew past the limit the caller set.
inline constexpr long kDataLengthExceedsMaximum = -1103;
inline constexpr long kSecureConnectionFailed = -1200;

}  // namespace kelvo::URLError
