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
  return settings.value(QStringLiteral("Options/ShowTitle"), QStringLiteral("True")).toString() !=
         QStringLiteral("False");
}

void Preferences::SetShowTitle(bool show) {
  QSettings settings(file_, QSettings::IniFormat);
  settings.setValue(QStringLiteral("Options/ShowTitle"),
                    show ? QStringLiteral("True") : QStringLiteral("False"));
  settings.sync();
}

}  // namespace tenvora
