/*
 * Connects the letter writer and invoices buttons, and prints a single tenant's invoice when the
 * tenants window asks for one. That request comes through the same TenantDocumentHooks signal the
 * leases file listens to, and each handler acts only on its own documents.
 */
#include <QAbstractButton>

#include "context/app_context.h"
#include "documents/invoice.h"
#include "documents/letter.h"
#include "records/frm_info.h"
#include "shell/commands.h"
#include "shell/main_frm.h"

namespace tenvora {

void ConnectLetterCommands(MainFrm& main_window, AppContext& context) {
  AppContext* ctx = &context;
  QObject::connect(main_window.Button(MainButton::kWriteLetter), &QAbstractButton::clicked,
                   &main_window, [ctx] { OpenLetterWriter(*ctx); });
  QObject::connect(main_window.Button(MainButton::kInvoices), &QAbstractButton::clicked,
                   &main_window, [ctx] { OpenInvoices(*ctx); });
  // The tenants window's "&Invoice"; its other documents are attached elsewhere.
  QObject::connect(&TenantDocumentHooks::For(context), &TenantDocumentHooks::Requested, &context,
                   [ctx](TenantDocument which, const TenantRecord& fields, QWidget* window) {
                     // Unlike the other connections, this one has the context as its receiver, so
                     // it lives as long as the context rather than the main window.
                     if (which == TenantDocument::kInvoice) {
                       PrintSingleTenantInvoice(*ctx, fields, window);
                     }
                   });
}

}  // namespace tenvora
