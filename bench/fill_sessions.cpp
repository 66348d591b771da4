// Creates a Velmo database filled with sessions, for the real-app benchmarks:
//   velmo_fill_sessions PATH COUNT [time|random]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "session_fill.hpp"
#include "store/store.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PATH COUNT [time|random]\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  const auto order = argc > 3 && std::string(argv[3]) == "random" ? velmo::bench::randomOrder
                                                                    : velmo::bench::timeOrder;
  // The store writes the schema, as the app would on first start.
  auto schema = velmo::Store::Open(path);
  if (!schema) {
    std::fprintf(stderr, "%s\n", schema.error().c_str());
    return 1;
  }
  (void)(*schema)->Close();
  velmo::bench::fill(path, std::atoll(argv[2]), order);
  return 0;
}
