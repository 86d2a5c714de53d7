#pragma once

#include "textio/statement_runner.h"

namespace tolvarek {

// Runs every unit once and lets its failure through: for code that no error trap looks after
// (setting up a board) and for tests of code below the trap.
class DirectRunner : public StatementRunner {
 public:
  void Run(const StatementSite&, UnitRef unit) override { unit(); }
};

}  // namespace tolvarek
