#pragma once

#include "files/outputs.h"
#include "platform/line_platform.h"

namespace tolvarek {

// tolvarek --check, as `nginx -t` and `logrotate -d` check theirs: the run's own checks before
// anything changes (Preflight), run on their own, and the reading of its inputs, so that the
// verdict is the run's: it reads the settings and the stored date, reads the caller log through,
// follows every file a run would touch, and tells the sysop in plain lines what tonight's run
// would do (the log it reads, its size, lines and line ends; the files it writes; whether it
// moves, copies or leaves the log) and each problem it finds, with its cure. It changes nothing
// and leaves nothing: the lock file is not made, only asked whether another run holds it. The exit
// status is what a run would end with now: 0 when it would complete, else the number of the error
// it would end with.
int CheckBoard(const LinePlatform& platform, const OutputPaths& outputs);

}  // namespace tolvarek
