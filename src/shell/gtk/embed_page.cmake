# Runs at build time: lists every file of the built page in a GResource
# manifest and compiles it into one binary bundle. Vite's hashed names change
# with every page build, so the list cannot be fixed at configure time.
# Inputs: DIST (frontend/dist), OUT_DIR, COMPILER (glib-compile-resources).

if(NOT EXISTS "${DIST}/index.html")
  message(FATAL_ERROR
    "The built page is missing (${DIST}/index.html).\n"
    "Build it first: cd frontend && npm ci && npm run build")
endif()

file(GLOB_RECURSE files RELATIVE "${DIST}" LIST_DIRECTORIES false "${DIST}/*")
list(SORT files)

set(manifest "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\"/velmo/page\">\n")
foreach(file IN LISTS files)
  string(REPLACE "&" "&amp;" escaped "${file}")
  string(REPLACE "<" "&lt;" escaped "${escaped}")
  # Text is stored compressed, at a third of its size: fewer of the
  # executable's pages to read when it is served.
  if(file MATCHES "\\.(js|css|html|json|svg)$")
    string(APPEND manifest "    <file compressed=\"true\">${escaped}</file>\n")
  else()
    string(APPEND manifest "    <file>${escaped}</file>\n")
  endif()
endforeach()
string(APPEND manifest "  </gresource>\n</gresources>\n")

file(WRITE "${OUT_DIR}/page.gresource.xml.new" "${manifest}")
execute_process(
  COMMAND "${COMPILER}" --sourcedir=${DIST} --target=${OUT_DIR}/page.gresource.new
          ${OUT_DIR}/page.gresource.xml.new
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "glib-compile-resources failed on ${DIST}")
endif()

# Only a changed bundle may touch the output, so an unchanged page costs no
# recompilation or relinking.
file(COPY_FILE "${OUT_DIR}/page.gresource.new" "${OUT_DIR}/page.gresource" ONLY_IF_DIFFERENT)
