#include "app/pictures/picture_address.hpp"

#include <cctype>

#include "app/pictures/picture_files.hpp"

namespace velmo {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> percentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

}  // namespace

std::string pictureAddress(std::string_view name) {
  std::string address(kPictureAddressPrefix);
  for (const unsigned char c : name) {
    if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
      address += static_cast<char>(c);
    } else {
      address += '%';
      address += kHexDigits[c >> 4];
      address += kHexDigits[c & 15];
    }
  }
  return address;
}

std::optional<PictureRequest> parsePictureRequest(std::string_view rest) {
  const std::size_t question = rest.find('?');
  const std::string_view query = question == rest.npos ? std::string_view{} : rest.substr(question + 1);
  PictureRequest request;
  if (query == "thumb=1") {
    request.form = PictureForm::thumbnail;
  } else if (!query.empty()) {
    return std::nullopt;
  }
  auto name = percentDecoded(rest.substr(0, question));
  if (!name || !isPictureName(*name)) return std::nullopt;
  request.name = std::move(*name);
  return request;
}

}  // namespace velmo
