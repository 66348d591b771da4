/*
 * Checks the encoding, measuring and decoding of D-Bus messages. Calls make a round trip through
 * the code under test, while replies are laid out byte by byte by a small builder, so decoding is
 * not merely checked against the encoder's own idea of the format. The last test damages a good
 * reply in one place at a time and expects a refusal.
 */
#include "launcher/bus_message.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace velmo::bus {
namespace {

// A reply as a bus sends it: fixed header, fields (reply serial, signature
// "s" unless told otherwise, error name when given), then the body's string.
struct ReplyBytes {
  bool bigEndian = false;
  std::uint8_t type = 2;
  std::string errorName;
  std::string signature = "s";
  std::string body = "paused 0:10:00";

  std::string build() const {
    std::string bytes;
    // Rounds the size up to a multiple of n, counted from the start of the message: with n = 8, 13
    // bytes become (13 + 7) / 8 * 8 = 16.
    auto pad = [&](std::size_t n) { bytes.resize((bytes.size() + n - 1) / n * n, '\0'); };
    auto u32 = [&](std::uint32_t v) {
      pad(4);
      for (int i = 0; i < 4; ++i) bytes += static_cast<char>(v >> (8 * (bigEndian ? 3 - i : i)));
    };
    auto text = [&](const std::string& s) {
      // The length leaves out the terminating NUL, which is still written after the text.
      u32(static_cast<std::uint32_t>(s.size()));
      bytes += s;
      bytes += '\0';
    };
    bytes += bigEndian ? 'B' : 'l';
    bytes += static_cast<char>(type);
    bytes += '\0';
    bytes += '\1';
    u32(0);  // body length, below
    u32(7);
    u32(0);  // fields length, below
    pad(8);
    const std::size_t fields = bytes.size();
    bytes += "\x05\x01u";
    // Appending a C string stops at its NUL, so the one that ends the field's signature is added
    // by itself.
    bytes += '\0';
    u32(2);
    if (!errorName.empty()) {
      pad(8);
      bytes += "\x04\x01s";
      bytes += '\0';
      text(errorName);
    }
    pad(8);
    bytes += "\x08\x01g";
    bytes += '\0';
    bytes += static_cast<char>(signature.size());
    bytes += signature;
    bytes += '\0';
    // Measured before the padding, because D-Bus does not count the bytes that align the body as
    // part of the fields.
    const std::size_t fieldsLength = bytes.size() - fields;
    pad(8);
    const std::size_t bodyAt = bytes.size();
    text(body);
    const std::size_t bodyLength = bytes.size() - bodyAt;
    auto put = [&](std::size_t at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * (bigEndian ? 3 - i : i)));
    };
    // Four single bytes come first, so the body length sits at offset 4, the serial at 8 and the
    // fields length at 12. Both lengths are known only now and replace the zeros written earlier.
    put(4, static_cast<std::uint32_t>(bodyLength));
    put(12, static_cast<std::uint32_t>(fieldsLength));
    return bytes;
  }
};

TEST(BusMessage, ACallMeasuresAndReadsBackAsWritten) {
  const std::string call = encode({.serial = 2,
                                   .flags = kNoAutoStart,
                                   .destination = "app.velmo.Velmo",
                                   .path = "/app/velmo/Velmo",
                                   .interface = "app.velmo.Velmo.Status",
                                   .member = "Get",
                                   .argument = true});
  EXPECT_EQ(call.size() % 8, 4u) << "header padded to 8, then one 4-byte boolean";
  EXPECT_EQ(messageLength(call).value(), call.size());
  const auto message = decode(call);
  ASSERT_TRUE(message) << message.error();
  EXPECT_EQ(message->type, MessageType::MethodCall);
  EXPECT_EQ(message->signature, "b");
}

TEST(BusMessage, RepliesInEitherByteOrder) {
  for (const bool big : {false, true}) {
    const std::string bytes = ReplyBytes{.bigEndian = big}.build();
    ASSERT_EQ(messageLength(bytes).value(), bytes.size());
    const auto reply = decode(bytes);
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_EQ(reply->type, MessageType::MethodReturn);
    EXPECT_EQ(reply->replySerial, 2u);
    EXPECT_EQ(reply->firstString, "paused 0:10:00");
  }
  const auto error = decode(
      ReplyBytes{.type = 3, .errorName = "org.freedesktop.DBus.Error.Failed", .body = "locked"}.build());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->errorName, "org.freedesktop.DBus.Error.Failed");
  EXPECT_EQ(error->firstString, "locked");
}

TEST(BusMessage, HostileBytesAreRefusedNeverOverread) {
  const std::string good = ReplyBytes{}.build();
  auto with = [&](std::size_t at, char value) {
    std::string bytes = good;
    bytes[at] = value;
    return bytes;
  };
  EXPECT_EQ(messageLength("").value(), 0u) << "waits for the fixed header";
  // Zero means more bytes are needed, not a failure; 15 is one short of the fixed header's 16.
  EXPECT_EQ(messageLength(good.substr(0, 15)).value(), 0u);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The good reply is little-endian, so offsets 7 and 15 are the top bytes of the two lengths, and
  // 0x7f there claims about two billion bytes. Offset 18 is the type letter of the first field,
  // after its code and signature length.
  const Case cases[] = {
      {"unknown byte order", with(0, 'x')},
      {"unknown message type", with(1, 9)},
      {"body longer than any status", with(7, 0x7f)},
      {"fields longer than any status", with(15, 0x7f)},
      {"cut short", good.substr(0, good.size() - 1)},
      {"field of an unknown type", with(18, 'x')},
      {"string length past the end",
       [&] {
         std::string bytes = ReplyBytes{.body = ""}.build();
         // An empty string takes four length bytes and a NUL, so the low length byte is fifth from
         // the end. It now claims 64 bytes where only the NUL is left.
         bytes[bytes.size() - 5] = 0x40;  // the body string's length
         return bytes;
       }()},
      {"string without its NUL", with(good.size() - 1, 'x')},
  };
  for (const Case& c : cases) EXPECT_FALSE(decode(c.bytes)) << c.what;
}

}  // namespace
}  // namespace velmo::bus
