/*
 * Sets up an in-memory disk with settings, a date file and a caller log, then runs the report
 * against test doubles. The disk lasts from run to run, so a second run sees what the first left.
 */
#include "support/fake_board.h"

#include "run/report_run.h"

namespace tolvarek {

FakeBoard::FakeBoard(std::string_view log, int logHandling) {
  Disk.AddFile(kSettings, "\"Harbour Lights\"\r\n1\r\nc:\\bull\\info\r\nc:\\work\r\n" +
                              std::to_string(logHandling) + "\r\n");
  Disk.AddFile(kDateFile, "\"03-01-1992\"\r\n");
  Disk.AddDirectory("C:\\BULL");
  Disk.AddFile(kLog, log);
}

int FakeBoard::Run(bool streamConsole, std::string_view keys, bool keyboardRedirected) {
  // Display, keyboard and messages start afresh, so after a second run they show that run alone.
  Console = std::make_unique<RecordingDisplay>(streamConsole);
  Keys = std::make_unique<ScriptedKeyboard>(keys, keyboardRedirected);
  Messages.Lines.clear();
  return RunReport(Platform{Disk, *Console, *Keys, Clock, Messages, Outside, Growing}, Outputs);
}

std::string FakeBoard::File(std::string_view fullName) const {
  return Disk.Contents(fullName).value_or("<missing>");
}

}  // namespace tolvarek
