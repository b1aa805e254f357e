/*
 * Reads and writes a few options in an INI file, opening a fresh QSettings on the same path for
 * every call, so nothing is cached between calls and each setter syncs at once. Flags are stored
 * as the texts True and False, and the day count as its decimal text.
 */
#include "platform/preferences.h"

#include <QSettings>
#include <QStandardPaths>

namespace tenvora {

Preferences::Preferences()
    : Preferences(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  QStringLiteral("/Tenvora/tenvora.ini")) {}

Preferences::Preferences(QString file) : file_(std::move(file)) {}

bool Preferences::ShowTitle() const {
  QSettings settings(file_, QSettings::IniFormat);
  // Only the exact text False turns the flag off; a missing key, "false" in lower case or any
  // other text counts as on.
  return settings.value(QStringLiteral("Options/ShowTitle"), QStringLiteral("True")).toString() !=
         QStringLiteral("False");
}

void Preferences::SetShowTitle(bool show) {
  QSettings settings(file_, QSettings::IniFormat);
  settings.setValue(QStringLiteral("Options/ShowTitle"),
                    show ? QStringLiteral("True") : QStringLiteral("False"));
  settings.sync();
}

bool Preferences::ShowToday() const {
  QSettings settings(file_, QSettings::IniFormat);
  return settings.value(QStringLiteral("Options/ShowToday"), QStringLiteral("True")).toString() !=
         QStringLiteral("False");
}

void Preferences::SetShowToday(bool show) {
  QSettings settings(file_, QSettings::IniFormat);
  settings.setValue(QStringLiteral("Options/ShowToday"),
                    show ? QStringLiteral("True") : QStringLiteral("False"));
  settings.sync();
}

int Preferences::TodayLeaseDays() const {
  QSettings settings(file_, QSettings::IniFormat);
  bool ok = false;
  const int days = settings.value(QStringLiteral("Options/TodayLeaseDays")).toString().toInt(&ok);
  // A missing or non-numeric value fails toInt and a negative one is refused, both giving 60: "-5"
  // gives 60, "0" gives 0.
  return ok && days >= 0 ? days : 60;
}

void Preferences::SetTodayLeaseDays(int days) {
  QSettings settings(file_, QSettings::IniFormat);
  settings.setValue(QStringLiteral("Options/TodayLeaseDays"), QString::number(days));
  settings.sync();
}

}  // namespace tenvora
