/*
 * Builds a picture's address from its name, and reads the name and wanted form back from the part
 * after the prefix. The query is split off before decoding, so an encoded "?" stays part of the
 * name.
 */
#include "app/pictures/picture_address.hpp"

#include <cctype>

#include "app/formats/percent_decoding.hpp"
#include "app/pictures/picture_files.hpp"

namespace velmo {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string pictureAddress(std::string_view name) {
  std::string address(kPictureAddressPrefix);
  for (const unsigned char c : name) {
    if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
      address += static_cast<char>(c);
    } else {
      address += '%';
      // High four bits first: a space, 0x20, becomes "%20". The byte is unsigned, which keeps both
      // indices within 0 to 15.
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
  // Checked after decoding, because "a%2Fb.jpg" shows its slash only then.
  if (!name || !isPictureName(*name)) return std::nullopt;
  request.name = std::move(*name);
  return request;
}

}  // namespace velmo
