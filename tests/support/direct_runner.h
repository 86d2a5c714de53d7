#pragma once

#include "textio/statement_runner.h"

namespace tolvarek {

// Runs every unit once and lets its failure through, for tests of code below the error trap.
class DirectRunner : public StatementRunner {
 public:
  void Run(const StatementSite&, UnitRef unit) override { unit(); }
};

}  // namespace tolvarek
