#pragma once

#include <cstdint>
#include <string>

#include "app/files/file_descriptor.hpp"

namespace velmo {

// How the app scheme answers a request for an imported picture.
struct PictureAnswer {
  int status = 404;       // 200, 304 (the page's copy is current) or 404, with no body
  FileDescriptor body;    // 200 only: the bytes to send, read from the start
  std::int64_t length = 0;
  std::string mimeType;
  std::string etag;       // 200 and 304: what the page sends back to ask whether its copy is current
};

}  // namespace velmo
