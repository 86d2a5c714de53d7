#include <cstdio>

#include "version.h"

int main() {
  std::printf("tolvarek %s\n", tolvarek::kVersion);
  return 0;
}
