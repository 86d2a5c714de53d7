#pragma once

#include "platform/line_platform.h"
#include "run/command_line.h"

namespace tolvarek {

// Sets up the board in the folder the program was started in, drive C:, before its first run.
// Without values on the command line the five settings are asked for on the terminal, one by
// one, each with the current value (or a new board's) kept with Enter, each checked as it is
// given and asked again when refused; a missing folder is made once the sysop agrees. With any
// value given nothing is asked: the values are the options', the rest as they are, all checked
// before anything changes. Then the board is written (MakeBoardFolders, WriteBoardFiles). Returns
// the exit status: 0 when the board is set up; 2 when a value is refused, no terminal can be asked,
// or the input ends, with nothing changed; otherwise the number of the error that ended the
// writing.
int RunSetup(const LinePlatform& platform, const SetupRequest& request);

}  // namespace tolvarek
