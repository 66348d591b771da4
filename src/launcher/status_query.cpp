/*
 * Asks a running instance for its status over a raw Unix socket to the session bus. queryStatus
 * connects to the first address that accepts, and askOver then authenticates, sends Hello and the
 * status call together, and reads messages until the reply with the status serial arrives.
 * answerTo turns that reply into a StatusAnswer. One deadline bounds the waits for incoming data.
 * Failures on the way return a default StatusAnswer, whose kind HandOver leaves the query to the
 * full client.
 */
#include "launcher/status_query.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "app/desktop/bus_names.hpp"
#include "app/formats/percent_decoding.hpp"
#include "launcher/bus_message.hpp"

namespace velmo::bus {
namespace {

using Clock = std::chrono::steady_clock;

// Replies are matched by these serials, so they must differ, and neither may be 0, which Message
// uses for "not a reply".
constexpr std::uint32_t kHelloSerial = 1;
constexpr std::uint32_t kStatusSerial = 2;

// A socket closed when it goes out of scope.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  // Leaves -1 behind, so the descriptor is closed once, by the last owner, when connectTo hands
  // its socket out.
  Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Socket& operator=(Socket&&) = delete;
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

struct UnixAddress {
  std::string name;
  bool abstract = false;
};

// The Unix socket addresses among `address`'s entries, in its order. Other
// transports are left to the full client.
std::vector<UnixAddress> unixAddresses(std::string_view address) {
  std::vector<UnixAddress> found;
  while (!address.empty()) {
    const std::size_t end = address.find(';');
    std::string_view entry = address.substr(0, end);
    // Without a further separator the rest becomes empty, which ends the loop after this entry.
    address = end == std::string_view::npos ? std::string_view() : address.substr(end + 1);
    if (!entry.starts_with("unix:")) continue;
    entry.remove_prefix(5);
    while (!entry.empty()) {
      const std::size_t comma = entry.find(',');
      const std::string_view pair = entry.substr(0, comma);
      entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
      // Other keys, such as guid, match neither prefix and are passed over:
      // unix:path=/run/a,guid=5;tcp:host=b yields just the path /run/a.
      for (const auto& [key, abstract] : {std::pair{"path=", false}, std::pair{"abstract=", true}}) {
        if (!pair.starts_with(key)) continue;
        // Decoded after the splitting, so an escaped comma or semicolon stays part of the name. A
        // name that cannot be decoded is left out.
        if (auto name = percentDecoded(pair.substr(std::strlen(key))))
          found.push_back({std::move(*name), abstract});
      }
    }
  }
  return found;
}

std::optional<Socket> connectTo(const UnixAddress& address) {
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  // An abstract name is marked by a leading zero byte, which the zeroed structure already holds,
  // so the name starts one byte later.
  const std::size_t offset = address.abstract ? 1 : 0;
  // Leaves room for the NUL that ends a path; a name too long to fit is refused rather than cut.
  if (address.name.empty() || address.name.size() + offset >= sizeof where.sun_path) return std::nullopt;
  std::memcpy(where.sun_path + offset, address.name.data(), address.name.size());
  // Every byte counted here belongs to an abstract name, so no closing NUL is included for one:
  // bus takes 1 + 3 = 4 bytes, while the path /run/bus takes 8 + 1 = 9.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + address.name.size() +
                                             (address.abstract ? 0 : 1));
  Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.fd() < 0 || ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&where), length) != 0) {
    return std::nullopt;
  }
  return socket;
}

bool sendAll(const Socket& socket, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a connection closed by the bus an error here instead of a SIGPIPE that
    // would end the process. One send may take only part of the bytes, hence the loop.
    const ssize_t sent = ::send(socket.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Appends what the socket has to `buffer`, waiting until `deadline`; false
// at the deadline, an error or the end of the stream.
bool receiveMore(const Socket& socket, std::string& buffer, Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Less than a whole millisecond left counts as the deadline.
  if (left <= 0) return false;
  pollfd wanted{.fd = socket.fd(), .events = POLLIN, .revents = 0};
  const int ready = ::poll(&wanted, 1, static_cast<int>(left));
  // True with nothing appended: the caller comes back, and the time left is worked out afresh.
  if (ready < 0 && errno == EINTR) return true;
  if (ready <= 0) return false;
  char chunk[4096];
  const ssize_t got = ::recv(socket.fd(), chunk, sizeof chunk, 0);
  if (got < 0 && errno == EINTR) return true;
  if (got <= 0) return false;
  buffer.append(chunk, static_cast<std::size_t>(got));
  return true;
}

// The EXTERNAL mechanism: the bus knows this process's user from the socket.
bool authenticate(const Socket& socket, Clock::time_point deadline) {
  std::string uid = std::to_string(::getuid());
  std::string hex;
  // The digits 0 to 9 are 0x30 to 0x39 in ASCII, so user 1000 is sent as 31303030.
  for (const char digit : uid) hex += "3" + std::string(1, digit);  // ASCII digits as hex
  // The protocol opens with a single zero byte, built separately because a literal starting with
  // it would convert to an empty string.
  if (!sendAll(socket, std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n")) return false;
  std::string line;
  while (line.find("\r\n") == std::string::npos) {
    // Gives up on a reply that passes 512 bytes without a line end.
    if (line.size() > 512 || !receiveMore(socket, line, deadline)) return false;
  }
  return line.starts_with("OK ");
}

// Settles only the replies it recognises. Another error, such as one for an unknown method, or a
// result that is not a single string gives HandOver.
StatusAnswer answerTo(const Message& reply) {
  if (reply.type == MessageType::MethodReturn && reply.signature == "s") {
    return {StatusAnswer::Kind::Answered, reply.firstString};
  }
  if (reply.type == MessageType::Error) {
    if (reply.errorName == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
        reply.errorName == "org.freedesktop.DBus.Error.ServiceUnknown") {
      return {StatusAnswer::Kind::NotRunning, {}};
    }
    if (reply.errorName == "org.freedesktop.DBus.Error.Failed")
      return {StatusAnswer::Kind::Failed, reply.firstString};
  }
  return {};
}

StatusAnswer askOver(const Socket& socket, bool json, Clock::time_point deadline) {
  if (!authenticate(socket, deadline)) return {};
  const std::string hello = encode({.serial = kHelloSerial,
                                    .flags = 0,
                                    .destination = "org.freedesktop.DBus",
                                    .path = "/org/freedesktop/DBus",
                                    .interface = "org.freedesktop.DBus",
                                    .member = "Hello",
                                    .argument = std::nullopt});
  // With kNoAutoStart the bus reports a missing owner instead of starting the application, which
  // is how NotRunning is found out.
  const std::string status = encode({.serial = kStatusSerial,
                                     .flags = kNoAutoStart,
                                     .destination = kApplicationId,
                                     .path = kApplicationObjectPath,
                                     .interface = kStatusInterface,
                                     .member = kStatusMethod,
                                     .argument = json});
  // Hello must be the first message on a connection, but its reply need not be awaited, so sending
  // everything at once saves a round trip.
  if (!sendAll(socket, "BEGIN\r\n" + hello + status)) return {};
  // The bus answers Hello and may signal before the answer comes.
  std::string buffer;
  while (receiveMore(socket, buffer, deadline)) {
    // One read may bring several messages or part of one, so whole messages are taken out until
    // the rest is incomplete.
    for (;;) {
      const auto length = messageLength(buffer);
      if (!length) return {};
      if (*length == 0 || *length > buffer.size()) break;
      const auto message = decode(std::string_view(buffer).substr(0, *length));
      if (!message) return {};
      if (message->replySerial == kStatusSerial) return answerTo(*message);
      // Without a successful Hello the bus will not serve the status call, so waiting on would be
      // useless.
      if (message->replySerial == kHelloSerial && message->type == MessageType::Error) return {};
      // Drops signals and the Hello reply, and puts the next message at offset 0, where its length
      // and alignment are counted from.
      buffer.erase(0, *length);
    }
  }
  return {};
}

}  // namespace

std::string sessionBusAddress() {
  // A variable set to nothing counts as unset.
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
    return address;
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    const std::string bus = std::string(runtime) + "/bus";
    if (::access(bus.c_str(), F_OK) == 0) return "unix:path=" + bus;
  }
  // An empty address yields no candidates in queryStatus, which then answers HandOver.
  return {};
}

StatusAnswer queryStatus(std::string_view address, bool json, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (const UnixAddress& candidate : unixAddresses(address)) {
    // Later addresses are tried only while connecting fails; once connected, the outcome stands,
    // even if it is HandOver.
    if (auto socket = connectTo(candidate)) return askOver(*socket, json, deadline);
  }
  return {};
}

}  // namespace velmo::bus
