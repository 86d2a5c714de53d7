/*
 * Joins each path from a directory or base name and a fixed or given tail; the disk is not
 * consulted, so the named file need not exist.
 */
#include "files/board_names.h"

#include "textio/text.h"

namespace tolvarek {

std::string LogPathOf(std::string_view workDir) {
  return JoinText(workDir, "\\CALLERS.LOG");
}

std::string ArchivePathOf(std::string_view workDir) {
  return JoinText(JoinText(workDir, "\\"), "CALLBACK.LOG");
}

std::string LockPathOf(std::string_view workDir) {
  return JoinText(workDir, "\\TOLVAREK.LCK");
}

std::string BulletinPathOf(std::string_view bulletinBase, std::string_view extension) {
  return JoinText(bulletinBase, extension);
}

}  // namespace tolvarek
