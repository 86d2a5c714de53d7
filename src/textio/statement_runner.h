#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace tolvarek {

// The line labels that the error report names. The board's program has one numbered line, 441:
// the statement that stores the date at the end of the run. The subroutines it calls from
// anywhere (the settings read, the stored date, the archive step) and its error trap stand after
// that line, so 441 is the label in force in all of them and at the end of the run. The
// statements of the main sequence before it stand under no label: line 0.
inline constexpr int kEndOfRunLine = 441;
inline constexpr int kNoLineLabel = 0;

// A statement of the program that can fail: what the error report names when it fails. The line
// is the program's line label in force there; the address is derived from the name, so it is the
// same from run to run and differs from statement to statement.
struct StatementSite {
  std::string_view Name;
  int Line = kNoLineLabel;
  int Index = 0;  // tells apart the statements of one table, such as the lines of a bulletin

  constexpr std::uint32_t Address() const {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : Name) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 16777619u;
    }
    return hash + static_cast<std::uint32_t>(Index);
  }
};

// A non-owning reference to the code of one retry unit (cheap enough for every line of a log).
class UnitRef {
 public:
  template <typename F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, UnitRef>)
      UnitRef(F&& unit)  // NOLINT(google-explicit-constructor): lambdas pass straight in
      : object_(const_cast<void*>(static_cast<const void*>(&unit))),
        call_([](void* object) { (*static_cast<std::remove_reference_t<F>*>(object))(); }) {}
  void operator()() const { call_(object_); }

 private:
  void* object_;
  void (*call_)(void*);
};

// Runs one retry unit: an open, a close, a deletion, an end-of-file test, a line read, a
// statement of field reads or one print statement to a file. A unit that fails has left no
// trace, so whoever runs it may run it again from its beginning.
class StatementRunner {
 public:
  virtual ~StatementRunner() = default;
  virtual void Run(const StatementSite& site, UnitRef unit) = 0;
};

}  // namespace tolvarek
