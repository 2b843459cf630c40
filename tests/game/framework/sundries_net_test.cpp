// The digests, checked against known MD5 values, and the HEAD request against a small server
// this test starts on the loopback address (a length, an error status, no server).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/platform/desktop_cursor.hpp"
#include "game/framework/sundries.hpp"

namespace {

// GetMD5 gives 29 digits for the empty text instead of 32, so its result differs from a standard
// digest whenever a byte is below 0x10.
TEST(SundriesDigest, Md5OfUtf16TextDropsLeadingZerosAndFilesKeepTwoDigits) {
  // MD5 of "" is d41d8cd98f00b204e9800998ecf8427e: the bytes 0x00, 0x04 and 0x09 lose their
  // leading zero.
  EXPECT_EQ(Sundries::GetMD5(""), "d41d8cd98f0b24e980998ecf8427e");
  // "a" as UTF-16LE is 61 00; its MD5 is 4144e195f46de78a3623da7364d04f11.
  EXPECT_EQ(Sundries::GetMD5("a"), "4144e195f46de78a3623da7364d04f11");

  const auto dir = std::filesystem::temp_directory_path() / "ashblade-md5-test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "empty.bin";
  { std::ofstream(file, std::ios::binary); }
  // An empty file has the same MD5 as the empty text above, so the zero padding alone makes the
  // two results differ.
  EXPECT_EQ(Sundries::GetMD5HashFromFile(file.string()), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Sundries::GetMD5HashFromFile((dir / "missing.bin").string()), "");
  EXPECT_EQ(Sundries::GetMD5HashFromFile(dir.string()), "") << "a folder is no file";
  std::filesystem::remove_all(dir);
}

/// Answers each connection on a loopback port with `reply`, until stopped.
class OneShotServer {
 public:
  // Once the constructor returns the socket is already listening, so a client can connect before
  // the thread reaches accept; the connection waits in the backlog.
  explicit OneShotServer(std::string reply) : reply_(std::move(reply)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below finds out which.
    addr.sin_port = 0;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 4) != 0)
      ADD_FAILURE() << "the loopback server could not start";
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      while (!stop_) {
        const int c = accept(fd_, nullptr, nullptr);
        // The destructor's shutdown makes a waiting accept fail, which ends the loop.
        if (c < 0) break;
        char buf[2048];
        (void)!read(c, buf, sizeof buf);
        (void)!write(c, reply_.data(), reply_.size());
        close(c);
      }
    });
  }
  // stop_ is set before the socket is shut, and the thread is joined before the members it uses go
  // away; destroying a thread that is still joinable would end the program.
  ~OneShotServer() {
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/file.bin"; }

 private:
  std::string reply_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(SundriesDesktop, TheCursorGoesThroughTheDesktopBackend) {
  Sundries::POINT pt{7, 8};
  EXPECT_FALSE(Sundries::GetCursorPos(pt)) << "no desktop";
  EXPECT_EQ(pt.X, 7);
  int atX = 0, atY = 0;
  // The two callbacks share atX and atY in place of a real cursor. They capture locals by
  // reference, so the backend must be removed before the test returns.
  eng::DesktopCursor::SetBackend(
      [&](int& x, int& y) {
        x = atX;
        y = atY;
        return true;
      },
      [&](int x, int y) {
        atX = x;
        atY = y;
        return true;
      });
  EXPECT_TRUE(Sundries::SetCursorPos(300, 200));
  EXPECT_TRUE(Sundries::GetCursorPos(pt));
  EXPECT_EQ(pt.X, 300);
  EXPECT_EQ(pt.Y, 200);
  eng::DesktopCursor::SetBackend(nullptr, nullptr);
}

TEST(SundriesNet, AHeadRequestReadsTheLengthAndFailuresGiveMinusOne) {
  eng::LogCapture log;
  {
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 123456\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(Sundries::GetLength(server.Url()), 123456);
  }
  {
    OneShotServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\n");
    // The status decides: the length 9 in the reply is not returned.
    EXPECT_EQ(Sundries::GetLength(server.Url()), -1);
    EXPECT_TRUE(log.HasError("status 404"));
  }
  int closedPort = 0;
  {
    OneShotServer server("");
    closedPort = std::stoi(server.Url().substr(17));
  }
  EXPECT_EQ(Sundries::GetLength("http://127.0.0.1:" + std::to_string(closedPort) + "/"), -1);
  EXPECT_EQ(Sundries::GetLength("not a url"), -1);
  // The 404, the closed port and the malformed address must each have left an entry.
  EXPECT_GE(log.Count("GetLength"), 3);
}

}  // namespace
