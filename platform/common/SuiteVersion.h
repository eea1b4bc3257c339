// SuiteVersion.h - the version of the suite's programs, major.minor.revision. The
// run-time set-up (tools/prepare-rundir) reads these lines to write the version the
// installation expects, so keep their shape.
#pragma once

namespace kvcomm {

constexpr int kVersionMajor = 3;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 0;

} // namespace kvcomm
