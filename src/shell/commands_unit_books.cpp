/*
 * Connects the unit details, logbook, work order, vehicles and phone book buttons to the windows
 * they open. Mailing labels are printed from the main window's MailingLabelsRequested signal
 * rather than from a button click.
 */
#include <QAbstractButton>

#include "context/app_context.h"
#include "documents/work_order.h"
#include "records/frm_details.h"
#include "records/phone_list.h"
#include "records/revision.h"
#include "records/vehicle.h"
#include "reports/mailing_labels.h"
#include "shell/commands.h"
#include "shell/main_frm.h"

namespace tenvora {

void ConnectUnitBookCommands(MainFrm& main_window, AppContext& context) {
  AppContext* ctx = &context;
  auto on_click = [&main_window](MainButton button, auto command) {
    QObject::connect(main_window.Button(button), &QAbstractButton::clicked, &main_window, command);
  };
  on_click(MainButton::kUnitDetails, [ctx] { FrmDetails::Open(*ctx); });
  on_click(MainButton::kLogbook, [ctx] { Revision::Open(*ctx); });
  on_click(MainButton::kWorkOrder, [ctx] { WorkOrder::Open(*ctx); });
  on_click(MainButton::kVehicles, [ctx] { Vehicle::Open(*ctx); });
  on_click(MainButton::kPhonebook, [ctx] { PhoneList::Open(*ctx); });
  // The main window asks about the label stock first; only OK comes here.
  QObject::connect(&main_window, &MainFrm::MailingLabelsRequested, &main_window,
                   [ctx] { PrintMailingLabels(*ctx); });
}

}  // namespace tenvora
