// A slow network link to a server on the loopback, for tests of a client that must stop in
// the middle of sending: a relay on a free port of 127.0.0.1 that passes what each client
// sends on to the server at a set rate, and the server's answers back at once, except that
// the answers to a connection that has sent more than a set amount are held back (a server
// that has all of a job and is slow to say so). Clients reach the server through address().
#ifndef WORDVIEW_TESTING_SLOW_LINK_H_
#define WORDVIEW_TESTING_SLOW_LINK_H_

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace wordview {

class SlowLink {
 public:
  // REQUIRES: `bytesPerSecond` >= 100.
  SlowLink(int serverPort, int bytesPerSecond,
           long long holdAnswersAfter = std::numeric_limits<long long>::max())
      : serverPort_(serverPort),
        perTick_(bytesPerSecond / kTicksPerSecond),
        holdAfter_(holdAnswersAfter) {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A small receive buffer, so that a client sending fast waits on the link, not on the
    // kernel's buffers.
    int small = 4096;
    setsockopt(listen_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listen(listen_, 16);
    quit_ = eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread([this] { Run(); });
  }
  ~SlowLink() {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(quit_, &one, sizeof one);
    thread_.join();
    for (Pair& pair : pairs_) {
      close(pair.client);
      close(pair.server);
    }
    close(listen_);
    close(quit_);
  }
  SlowLink(const SlowLink&) = delete;
  SlowLink& operator=(const SlowLink&) = delete;

  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // How many bytes the clients have sent through to the server, over all connections.
  long long forwarded() const { return forwarded_; }

 private:
  static constexpr int kTicksPerSecond = 100;
  struct Pair {
    int client;
    int server;
    long long sent = 0;  // from the client to the server
  };

  static sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
  }

  static bool Pass(int from, int to, std::size_t most, long long& count) {
    char buffer[65536];
    ssize_t got = read(from, buffer, std::min(most, sizeof buffer));
    if (got <= 0) return false;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = write(to, buffer + done, static_cast<std::size_t>(got - done));
      if (put <= 0) return false;
      done += put;
    }
    count += got;
    return true;
  }

  void Run() {
    for (;;) {
      std::vector<pollfd> entries{{quit_, POLLIN, 0}, {listen_, POLLIN, 0}};
      for (const Pair& pair : pairs_) {
        entries.push_back({pair.client, POLLIN, 0});
        entries.push_back({pair.sent > holdAfter_ ? -1 : pair.server, POLLIN, 0});
      }
      poll(entries.data(), entries.size(), 1000 / kTicksPerSecond);
      // A pair accepted below was not polled yet: it has no entries until the next round.
      const std::size_t polled = pairs_.size();
      if ((entries[0].revents & POLLIN) != 0) return;
      if ((entries[1].revents & POLLIN) != 0) {
        int client = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(serverPort_);
        if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
          pairs_.push_back({client, server});
        } else {
          close(client);
          close(server);
        }
      }
      // At most one tick's bytes from the clients, and then a tick's wait.
      std::vector<Pair> open;
      long long ignored = 0;
      for (std::size_t i = 0; i < pairs_.size(); ++i) {
        Pair& pair = pairs_[i];
        bool alive = true;
        const short fromClient = i < polled ? entries[2 + 2 * i].revents : 0;
        const short fromServer = i < polled ? entries[3 + 2 * i].revents : 0;
        if ((fromClient & (POLLIN | POLLHUP | POLLERR)) != 0) {
          long long before = pair.sent;
          alive = Pass(pair.client, pair.server, static_cast<std::size_t>(perTick_), pair.sent);
          forwarded_ += pair.sent - before;
        }
        if (alive && (fromServer & (POLLIN | POLLHUP | POLLERR)) != 0) {
          alive = Pass(pair.server, pair.client, 65536, ignored);
        }
        if (alive) {
          open.push_back(pair);
        } else {
          close(pair.client);
          close(pair.server);
        }
      }
      pairs_ = std::move(open);
      std::this_thread::sleep_for(std::chrono::milliseconds(1000 / kTicksPerSecond));
    }
  }

  int serverPort_;
  int perTick_;
  long long holdAfter_;
  int listen_ = -1;
  int port_ = 0;
  int quit_ = -1;
  std::atomic<long long> forwarded_{0};
  std::vector<Pair> pairs_;
  std::thread thread_;
};

}  // namespace wordview

#endif  // WORDVIEW_TESTING_SLOW_LINK_H_
