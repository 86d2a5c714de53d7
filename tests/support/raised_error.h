#pragma once

#include <string>

#include "textio/error_number.h"
#include "textio/host_detail.h"

namespace tolvarek {

// The number of the error that the operation raises, 0 when it raises none.
inline int RaisedError(auto&& operation) {
  try {
    operation();
  } catch (const ErrorCondition& error) {
    return error.Code();
  }
  return 0;
}

// What the sysop would be told of the error that the operation raises: "" when it raises none or
// one that tells nothing.
inline std::string RaisedDetail(auto&& operation) {
  try {
    operation();
  } catch (const ErrorCondition& error) {
    return error.Detail() ? HostDetailText(*error.Detail()) : std::string();
  }
  return {};
}

}  // namespace tolvarek
