#pragma once

#include <glib.h>

// Links the file at PATH (a string literal) into the executable as raw bytes,
// between NAME_start and NAME_end. Generated C arrays would take minutes and
// gigabytes to compile for the page's wallpapers; .incbin copies the file as
// it is.
#define VELMO_EMBED_FILE(NAME, PATH)        \
  __asm__(".section .rodata\n"              \
          ".balign 16\n"                    \
          ".global " #NAME "_start\n" #NAME \
          "_start:\n"                       \
          ".incbin \"" PATH                 \
          "\"\n"                            \
          ".global " #NAME "_end\n" #NAME   \
          "_end:\n"                         \
          ".byte 0\n"                       \
          ".previous\n");                   \
  extern "C" const char NAME##_start[];     \
  extern "C" const char NAME##_end[]

namespace velmo::gtk {

// The bytes between an embedded file's start and end, without a copy.
inline GBytes* embeddedBytes(const char* start, const char* end) {
  return g_bytes_new_static(start, static_cast<gsize>(end - start));
}

}  // namespace velmo::gtk
