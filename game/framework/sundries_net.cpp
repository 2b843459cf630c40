/*
 * Hashes text and files, reads and moves the desktop cursor, and asks a web server how long a
 * resource is. Both hash methods go through Md5 but feed it differently and print the digest
 * differently, so their results are not interchangeable. Failures come back as an empty string,
 * false or -1, and only some of them are logged. No state is kept between calls, so the methods
 * can be called in any order.
 */
#include <curl/curl.h>
#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/text_format.hpp"
#include "engine/platform/desktop_cursor.hpp"
#include "engine/platform/paths.hpp"
#include "game/framework/sundries.hpp"

namespace {

constexpr long kHeadTimeoutSeconds = 5;

/// MD5 of `size` bytes; false when the library fails.
bool Md5(const void* data, std::size_t size, std::array<unsigned char, 16>& out) {
  unsigned int length = 0;
  return EVP_Digest(data, size, out.data(), &length, EVP_md5(), nullptr) == 1 && length == out.size();
}

}  // namespace

std::string Sundries::GetMD5(const std::string& myString) {
  const std::u16string wide = eng::ToUtf16(myString);
  std::vector<unsigned char> bytes;
  bytes.reserve(wide.size() * 2);
  // The digest covers UTF-16 code units, low byte first: "A" (0x0041) goes in as 41 00. Hashing
  // the UTF-8 text directly would give other results.
  for (char16_t c : wide) {
    bytes.push_back(static_cast<unsigned char>(c & 0xFF));
    bytes.push_back(static_cast<unsigned char>(c >> 8));
  }
  std::array<unsigned char, 16> digest{};
  if (!Md5(bytes.data(), bytes.size(), digest)) {
    eng::LogError("GetMD5: the digest failed");
    return "";
  }
  std::string out;
  char text[3];
  for (unsigned char b : digest) {
    // No zero padding: byte 0x0A prints as "a" and 0xAB as "ab", so the result has 16 to 32
    // characters.
    std::snprintf(text, sizeof text, "%x", b);
    out += text;
  }
  return out;
}

std::string Sundries::GetMD5HashFromFile(const std::string& fileName) {
  // Checked first: reading a folder as a stream would throw.
  const std::filesystem::path path = eng::Paths::FromUtf8(fileName);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || error) return "";
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return "";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::vector<char> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and gets the digest of zero bytes; a file that shrank after its
  // size was taken fails here.
  if (size > 0 && !in.read(bytes.data(), static_cast<std::streamsize>(size))) return "";
  std::array<unsigned char, 16> digest{};
  if (!Md5(bytes.data(), bytes.size(), digest)) return "";
  std::string out;
  char text[3];
  for (unsigned char b : digest) {
    std::snprintf(text, sizeof text, "%02x", b);
    out += text;
  }
  return out;
}

bool Sundries::GetCursorPos(POINT& pt) {
  int x = 0, y = 0;
  // On failure pt keeps the caller's values.
  if (!eng::DesktopCursor::Get(x, y)) return false;
  pt.X = x;
  pt.Y = y;
  return true;
}

bool Sundries::SetCursorPos(int x, int y) { return eng::DesktopCursor::Set(x, y); }

long long Sundries::GetLength(const std::string& url) {
  CURL* curl = curl_easy_init();
  if (!curl) {
    eng::LogError("GetLength: the HTTP library did not start");
    return -1;
  }
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kHeadTimeoutSeconds);
  // Keeps libcurl from using signals for its timeouts, which does not suit a process with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_off_t length = -1;
  if (code == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  }
  curl_easy_cleanup(curl);
  if (code != CURLE_OK) {
    eng::LogError("GetLength " + url + ": " + curl_easy_strerror(code));
    return -1;
  }
  // A 404 fails even when it carries a length, and so does a success without one, which libcurl
  // reports as -1.
  if (status >= 400 || length < 0) {
    eng::LogError("GetLength " + url + ": status " + std::to_string(status) +
                  (length < 0 ? ", no content length" : ""));
    return -1;
  }
  return static_cast<long long>(length);
}
