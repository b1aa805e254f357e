#pragma once

#include <QDate>
#include <QString>
#include <string>
#include <string_view>

#include "common/date.h"

namespace tenvora {

// Texts are UTF-8 std::string below the windows and QString in them.
inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string S(const QString& text) { return text.toStdString(); }

inline Date ToDate(const QDate& date) { return Date{date.year(), date.month(), date.day()}; }
inline QDate ToQDate(const Date& date) { return QDate(date.year, date.month, date.day); }

}  // namespace tenvora
