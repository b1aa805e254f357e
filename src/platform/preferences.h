#pragma once

#include <QString>

namespace tenvora {

// The preferences kept between runs, in a small settings file of the program's own (under
// the user's configuration folder; tests point it elsewhere): whether the title window is
// shown at start-up, stored as "True" or "False", and the Today window's two.
class Preferences {
 public:
  // The file in the user's configuration folder.
  Preferences();
  explicit Preferences(QString file);

  const QString& File() const { return file_; }
  // Yes when nothing has been stored yet.
  bool ShowTitle() const;
  void SetShowTitle(bool show);
  // The Today window: shown after start-up (yes when nothing is stored), and how many days
  // ahead it lists leases ending (60 when nothing, or no number, is stored).
  bool ShowToday() const;
  void SetShowToday(bool show);
  int TodayLeaseDays() const;
  void SetTodayLeaseDays(int days);

 private:
  QString file_;
};

}  // namespace tenvora
