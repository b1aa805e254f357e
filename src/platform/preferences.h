#pragma once

#include <QString>

namespace tenvora {

// The program's one preference kept between runs: whether the title window is shown at
// start-up, stored as "True" or "False" in a small settings file of the program's own
// (under the user's configuration folder; tests point it elsewhere).
class Preferences {
 public:
  // The file in the user's configuration folder.
  Preferences();
  explicit Preferences(QString file);

  const QString& File() const { return file_; }
  // Yes when nothing has been stored yet.
  bool ShowTitle() const;
  void SetShowTitle(bool show);

 private:
  QString file_;
};

}  // namespace tenvora
