// A port on 127.0.0.1 that nothing listens on at the moment, for tests that start a server of
// their own (a CUPS scheduler, sshd, a web terminal) on the loopback only.
#ifndef WORDVIEW_TESTING_FREE_LOOPBACK_PORT_H_
#define WORDVIEW_TESTING_FREE_LOOPBACK_PORT_H_

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wordview {

// The kernel picks the port for a socket bound to port 0; it is free again once the socket
// is closed.
inline int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

}  // namespace wordview

#endif  // WORDVIEW_TESTING_FREE_LOOPBACK_PORT_H_
