/*
 * Builds the version strings from the build's TENVORA_VERSION_MAJOR, MINOR and PATCH values; the
 * argument-free VersionLine hands those same three values to the three-number form.
 */
#include "shell/version.h"

namespace tenvora {

QString ProgramVersion() {
  return QStringLiteral("%1.%2.%3")
      .arg(TENVORA_VERSION_MAJOR)
      .arg(TENVORA_VERSION_MINOR)
      .arg(TENVORA_VERSION_PATCH);
}

QString VersionLine(int major, int minor, int revision) {
  return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString VersionLine() {
  return VersionLine(TENVORA_VERSION_MAJOR, TENVORA_VERSION_MINOR, TENVORA_VERSION_PATCH);
}

}  // namespace tenvora
