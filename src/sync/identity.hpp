#pragma once

#include <string>

namespace velmo::sync {

// 128 random bits as 32 lowercase hex digits, from the system's entropy:
// device ids and log generations, unique without asking anyone.
std::string randomIdentity();

}  // namespace velmo::sync
