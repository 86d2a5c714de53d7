#pragma once

#include "textio/error_number.h"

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

}  // namespace tolvarek
