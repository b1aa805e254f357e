#pragma once

#include <QString>

namespace tenvora {

// "4.0.20": major, minor and revision of this build.
QString ProgramVersion();

// The About box's line: "Version " followed by major.minor.revision.
QString VersionLine(int major, int minor, int revision);
QString VersionLine();

}  // namespace tenvora
