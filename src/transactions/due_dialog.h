#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "data/schedule.h"

class QTableWidget;

namespace tenvora {

class AppContext;

inline constexpr const char* kDueDialogName = "DueDialog";

// The recurring transactions that have fallen due, oldest first, each with its date and
// amount editable and a tick to enter it. "&Enter" stores the ticked ones and skips the rest
// (each schedule's LastDone moves to its last occurrence listed); "&Later" changes nothing.
class DueDialog : public QDialog {
  Q_OBJECT
 public:
  DueDialog(AppContext& context, std::vector<DueOccurrence> due, QWidget* parent = nullptr);

  // The rows as the user left them.
  std::vector<OccurrenceChoice> Choices() const;

 public slots:
  // Checks the ticked rows, stores them and closes; a refusal or a failure leaves it open.
  void Enter();

 private:
  AppContext& context_;
  std::vector<DueOccurrence> due_;
  QTableWidget* table_ = nullptr;
};

// After start-up and from the recurring transactions window: when anything has fallen due by
// the clock's today, the due dialog is shown (application-modal, without waiting) and `then`
// runs once it is closed; else `then` runs at once. True when the dialog was shown.
bool OfferDueTransactions(AppContext& context, QWidget* parent, std::function<void()> then);

}  // namespace tenvora
