/*
 * Writes method calls to, and reads messages from, the D-Bus wire format. encode lays out the
 * fixed header, the header fields and the optional boolean body with a Writer. For incoming bytes,
 * messageLength tells from the fixed header how much one message takes, and decode then walks its
 * fields with a Reader and keeps what a status query needs. Padding is counted from the start of
 * the message in both directions, so Writer and Reader must start at its first byte.
 */
#include "launcher/bus_message.hpp"

namespace velmo::bus {
namespace {

// Header field codes set by the D-Bus protocol; they go out on the wire as they are, so they
// cannot be renumbered.
enum Field : std::uint8_t {
  kPath = 1,
  kInterface = 2,
  kMember = 3,
  kErrorName = 4,
  kReplySerial = 5,
  kDestination = 6,
  kSignature = 8,
};

// Byte order, type, flags and version take 4 bytes, then come the body length at 4, the serial at
// 8 and the length of the header fields at 12.
constexpr std::size_t kFixedHeader = 16;

// Rounds up to the next multiple and leaves exact multiples alone: 13 aligned to 8 is 20 / 8 * 8 =
// 16, and 16 stays 16.
constexpr std::size_t alignedTo(std::size_t at, std::size_t alignment) {
  return (at + alignment - 1) / alignment * alignment;
}

// Writes little-endian, as its first byte says.
class Writer {
 public:
  void pad(std::size_t alignment) { bytes_.resize(alignedTo(bytes_.size(), alignment), '\0'); }
  void byte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void uint32(std::uint32_t value) {
    pad(4);
    // Lowest byte first: 4 is written as 04 00 00 00.
    for (int shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(value >> shift));
  }
  // Overwrites four bytes already written, without padding; `at` + 4 must not pass the current
  // size.
  void putUint32At(std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>(value >> (8 * i));
  }
  void string(std::string_view text) {
    // The length leaves out the closing NUL that follows the text.
    uint32(static_cast<std::uint32_t>(text.size()));
    bytes_.append(text);
    byte(0);
  }
  void signature(std::string_view text) {
    // Unlike a string, a signature has a one-byte length and so needs no padding; its text must
    // stay within 255 bytes.
    byte(static_cast<std::uint8_t>(text.size()));
    bytes_.append(text);
    byte(0);
  }
  // A header field: (code, variant) as a struct, aligned to 8.
  void field(Field code, char type, std::string_view text) {
    pad(8);
    byte(code);
    // The code and this one-letter signature (length, letter, NUL) take 4 bytes from an 8-byte
    // boundary, so the length of a string value follows without padding.
    signature(std::string_view(&type, 1));
    if (type == 'g') {
      signature(text);
    } else {
      string(text);
    }
  }
  std::size_t size() const { return bytes_.size(); }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Reads values in the byte order named by the first byte. Each read returns nothing when the bytes
// run out or do not fit, while moveTo is unchecked and leaves the bounds to its caller.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes), big_(!bytes.empty() && bytes[0] == 'B') {}

  bool align(std::size_t alignment) {
    at_ = alignedTo(at_, alignment);
    return at_ <= bytes_.size();
  }
  std::optional<std::uint8_t> byte() {
    if (at_ >= bytes_.size()) return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  std::optional<std::uint32_t> uint32() {
    // align has to succeed first: with the position past the end, the unsigned subtraction would
    // wrap to a huge number.
    if (!align(4) || bytes_.size() - at_ < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      // Takes the most significant byte first in either order: index 0 to 3 for big-endian, 3 down
      // to 0 for little-endian.
      const auto b = static_cast<std::uint8_t>(bytes_[at_ + (big_ ? i : 3 - i)]);
      value = (value << 8) | b;
    }
    at_ += 4;
    return value;
  }
  // A string or object path: its length, its bytes and a NUL.
  std::optional<std::string> string() {
    const auto length = uint32();
    return length ? text(*length) : std::nullopt;
  }
  std::optional<std::string> signature() {
    const auto length = byte();
    return length ? text(*length) : std::nullopt;
  }
  std::size_t at() const { return at_; }
  void moveTo(std::size_t at) { at_ = at; }

 private:
  std::optional<std::string> text(std::size_t length) {
    // Asks for one byte more than the length, for the NUL, and rejects a text that does not end
    // with it.
    if (bytes_.size() - at_ < length + 1 || bytes_[at_ + length] != '\0') return std::nullopt;
    std::string value(bytes_.substr(at_, length));
    at_ += length + 1;
    return value;
  }

  std::string_view bytes_;
  bool big_;
  std::size_t at_ = 0;
};

std::unexpected<std::string> malformed(std::string_view what) {
  return std::unexpected("malformed D-Bus message: " + std::string(what));
}

}  // namespace

std::string encode(const MethodCall& call) {
  Writer writer;
  writer.byte('l');
  writer.byte(static_cast<std::uint8_t>(MessageType::MethodCall));
  writer.byte(call.flags);
  writer.byte(1);  // protocol version
  // A D-Bus boolean is sent as a 32-bit number, so the body is 4 bytes long or empty.
  writer.uint32(call.argument ? 4 : 0);
  writer.uint32(call.serial);
  const std::size_t lengthAt = writer.size();
  writer.uint32(0);  // the fields' length, filled in below
  writer.pad(8);
  const std::size_t fieldsAt = writer.size();
  writer.field(kPath, 'o', call.path);
  writer.field(kInterface, 's', call.interface);
  writer.field(kMember, 's', call.member);
  writer.field(kDestination, 's', call.destination);
  // The signature describes the body, so it is present exactly when the argument is.
  if (call.argument) writer.field(kSignature, 'g', "b");
  // Measured before the padding below, because the length covers the fields alone and not the gap
  // up to the body.
  writer.putUint32At(lengthAt, static_cast<std::uint32_t>(writer.size() - fieldsAt));
  writer.pad(8);
  if (call.argument) writer.uint32(*call.argument ? 1 : 0);
  return writer.take();
}

std::expected<std::size_t, std::string> messageLength(std::string_view bytes) {
  if (bytes.size() < kFixedHeader) return 0;
  if (bytes[0] != 'l' && bytes[0] != 'B') return malformed("unknown byte order");
  Reader reader(bytes);
  reader.moveTo(4);
  // The 16 bytes checked above cover both reads, at 4 and at 12, so neither can come back empty.
  const std::uint32_t body = *reader.uint32();
  reader.moveTo(12);
  const std::uint32_t fields = *reader.uint32();
  if (body > kMaxMessage || fields > kMaxMessage) return malformed("too long");
  // The body starts on an 8-byte boundary: 61 bytes of fields and a body of 4 give 16 + 61 = 77,
  // padded to 80, plus 4 = 84.
  const std::size_t total = alignedTo(kFixedHeader + fields, 8) + body;
  if (total > kMaxMessage) return malformed("too long");
  return total;
}

std::expected<Message, std::string> decode(std::string_view bytes) {
  const auto length = messageLength(bytes);
  if (!length) return std::unexpected(length.error());
  if (*length == 0 || *length > bytes.size()) return malformed("cut short");
  // Cut to this one message, so that no read can run into the next one in the buffer.
  bytes = bytes.substr(0, *length);
  Reader reader(bytes);
  reader.moveTo(1);
  Message message;
  const std::uint8_t type = reader.byte().value_or(0);
  if (type < 1 || type > 4) return malformed("unknown type");
  message.type = static_cast<MessageType>(type);
  reader.moveTo(12);
  const std::size_t fieldsEnd = kFixedHeader + *reader.uint32();
  // Fields start on 8-byte boundaries. Aligning after the last one may step past fieldsEnd, which
  // ends the loop as well.
  while (reader.align(8) && reader.at() < fieldsEnd) {
    const auto code = reader.byte();
    const auto type = reader.signature();
    if (!code || !type || type->size() != 1) return malformed("header field");
    std::optional<std::string> text;
    std::optional<std::uint32_t> number;
    switch ((*type)[0]) {
      case 'o':
      case 's':
        text = reader.string();
        break;
      case 'g':
        text = reader.signature();
        break;
      case 'u':
        number = reader.uint32();
        break;
      default:
        // The size of a value of another type is not known here, so the next field could not be
        // found. Unknown codes with a known type are read and dropped.
        return malformed("header field type");
    }
    if (!text && !number) return malformed("header field value");
    // A value reaching past the fields would have been read from the padding or the body.
    if (reader.at() > fieldsEnd) return malformed("header fields overrun");
    if (*code == kReplySerial && number) message.replySerial = *number;
    if (*code == kErrorName && text) message.errorName = *text;
    if (*code == kSignature && text) message.signature = *text;
  }
  reader.moveTo(alignedTo(fieldsEnd, 8));
  // Only a leading string is read from the body; a message with another signature still decodes,
  // with firstString empty.
  if (message.signature.starts_with('s')) {
    const auto first = reader.string();
    if (!first) return malformed("body");
    message.firstString = *first;
  }
  return message;
}

}  // namespace velmo::bus
