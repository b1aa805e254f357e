/*
 * Connects the lease, rental application and occupancy list commands, and answers the tenants
 * window's document requests. Menu actions open the blank lease and the rental application.
 * Buttons build the vacancy, expiring, expired and tenant lists and show them in Final Edit, all
 * in fixed pitch except the tenant list. Document requests arrive through the context's
 * TenantDocumentHooks signal, and OnTenantDocument routes them to the lease or notice functions.
 * The invoice request on the same signal is left to the handler in the letters file.
 */
#include <QAbstractButton>
#include <QAction>

#include "context/app_context.h"
#include "documents/application.h"
#include "documents/frm_lease.h"
#include "documents/lease.h"
#include "documents/notices.h"
#include "platform/clock.h"
#include "platform/hourglass.h"
#include "platform/qt_text.h"
#include "records/frm_info.h"
#include "reports/occupancy_lists.h"
#include "shell/commands.h"
#include "shell/main_frm.h"

namespace tenvora {
namespace {

// The tenants window's leases and notices; the invoice on the same menu is handled elsewhere.
void OnTenantDocument(AppContext& context, TenantDocument which, const TenantRecord& fields,
                      QWidget* window) {
  // Each document maps to exactly one call. The six notices differ only in their Notice value, and
  // each takes the tenant's fields and the requesting window. kInvoice returns without acting
  // because another connection to the same signal prints it.
  switch (which) {
    case TenantDocument::kSimpleLease:
      ShowSimpleLease(context, fields.UnitId);
      return;
    case TenantDocument::kExtendedLease:
      ShowExtendedLease(context, window, fields.UnitId);
      return;
    case TenantDocument::kDepositWitholding:
      ShowNotice(context, Notice::kDepositWitholding, fields, window);
      return;
    case TenantDocument::kRaiseRent:
      ShowNotice(context, Notice::kRaiseRent, fields, window);
      return;
    case TenantDocument::kFiveDayNotice:
      ShowNotice(context, Notice::kFiveDayNotice, fields, window);
      return;
    case TenantDocument::kTermination:
      ShowNotice(context, Notice::kTermination, fields, window);
      return;
    case TenantDocument::kChangeOfLocks:
      ShowNotice(context, Notice::kChangeOfLocks, fields, window);
      return;
    case TenantDocument::kContractualLien:
      ShowNotice(context, Notice::kContractualLien, fields, window);
      return;
    case TenantDocument::kInvoice:
      return;
  }
}

}  // namespace

void ConnectLeaseCommands(MainFrm& main_window, AppContext& context) {
  AppContext* ctx = &context;
  // The expiring leases question needs the main window as its parent, so that window's address is
  // captured beside the context.
  MainFrm* main = &main_window;
  QObject::connect(main_window.Action(MainCommand::kBlankLease), &QAction::triggered, &main_window,
                   [ctx] { ShowBlankLease(*ctx); });
  QObject::connect(main_window.Action(MainCommand::kApplication), &QAction::triggered, &main_window,
                   [ctx] { ShowRentalApplication(*ctx); });

  auto on_click = [&main_window](MainButton button, auto command) {
    QObject::connect(main_window.Button(button), &QAbstractButton::clicked, &main_window, command);
  };
  on_click(MainButton::kVacancyList, [ctx] {
    ShowInFinalEdit(*ctx, VacancyList(ctx->Data()), kVacancyListTitle, FinalEditFace::kFixedPitch);
  });
  on_click(MainButton::kExpiringLeases, [ctx, main] {
    // A cancelled question leaves Final Edit as it was.
    if (std::optional<std::string> list = AskExpiringLeases(*ctx, main)) {
      ShowInFinalEdit(*ctx, *list, kExpiringLeasesTitle, FinalEditFace::kFixedPitch);
    }
  });
  on_click(MainButton::kExpiredLeases, [ctx] {
    // Expired leases are judged against today's date from the context's clock, read when the
    // button is clicked, not when it is connected.
    ShowInFinalEdit(*ctx, ExpiredLeases(ctx->Data(), ToDate(ctx->clock().Today())),
                    kExpiredLeasesTitle, FinalEditFace::kFixedPitch);
  });
  on_click(MainButton::kTenantList, [ctx] {
    std::string list;
    {
      // The hourglass is scoped to building the tenant list only, so it is gone before Final Edit
      // opens. The tenant list uses Final Edit's default face, not fixed pitch.
      Hourglass busy;
      list = TenantList(ctx->Data());
    }
    ShowInFinalEdit(*ctx, list, kTenantListTitle);
  });

  // The document signal is received with the main window as receiver, so these requests stop being
  // handled once that window is destroyed.
  QObject::connect(&TenantDocumentHooks::For(context), &TenantDocumentHooks::Requested,
                   &main_window,
                   [ctx](TenantDocument which, const TenantRecord& fields, QWidget* window) {
                     OnTenantDocument(*ctx, which, fields, window);
                   });
}

}  // namespace tenvora
