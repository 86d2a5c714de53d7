#pragma once

#include <utility>

#include "textio/error_number.h"

namespace tolvarek {

// The error number that running f raises, 0 when it raises none.
template <typename F>
int RaisedError(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const ErrorCondition& error) {
    return error.Code();
  }
  return 0;
}

}  // namespace tolvarek
