/*
 * Tests the file name that Final Edit's "Save as PDF..." proposes for documents opened from
 * main-window buttons, menu actions and tenant-document requests. The fixture stores one tenant
 * record, builds the main window and connects its commands. Each case opens a document, then finds
 * the FrmLease window and triggers its PDF save. The proposed name is read from the default text
 * of the last dialog logged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <string>

#include "data/unit_records.h"
#include "documents/frm_lease.h"
#include "records/frm_info.h"
#include "shell/commands.h"
#include "shell/main_buttons.h"
#include "shell_test_fixture.h"

namespace tenvora {
namespace {

// The documents the main window and the tenants window put into Final Edit, named by what
// they are when saved as PDF: the name proposed is the title, never the text's first line.
class DocumentTitlesTest : public ShellTest {
 protected:
  DocumentTitlesTest() {
    TenantRecord linda;
    linda.UnitId = "B2";
    linda.StreetAddress = "14 Elm Street, Apt B2";
    linda.CityStateZip = "Springfield, IL 62704";
    linda.RenterName = "Linda Kowalski";
    linda.LeaseStart = "01/01/2001";
    linda.RentAmount = "650";
    // The record is saved through the shared data so the main window's lists and the tenant
    // documents see one tenant.
    EXPECT_TRUE(SaveTenant(context_.Data(), linda).ok);
    tenant_ = linda;
    main_ = std::make_unique<MainFrm>(context_);
    ConnectCommands(*main_, context_);
  }

  // The file name Final Edit's "Save as PDF..." proposes (the dialog is cancelled).
  std::string ProposedPdfName() {
    FrmLease* window = context_.Find<FrmLease>("FrmLease");
    // Marker strings instead of failures let the EXPECT_EQ at the call site show which step did
    // not happen.
    if (!window) return "(no Final Edit)";
    EXPECT_EQ(window->windowTitle(), "Final Edit");
    // Clearing the log makes back() the save dialog itself, not a question asked while the
    // document was built.
    dialogs_.ClearLog();
    window->SaveAsPdf();
    if (dialogs_.Log().empty()) return "(no dialog)";
    // Only the last path component is compared, so the folder the dialog proposes does not matter.
    return QFileInfo(dialogs_.Log().back().default_text).fileName().toStdString();
  }

  void RequestTenantDocument(TenantDocument which) {
    // The shared buffers are filled from the record before the request is emitted, with a null
    // last argument.
    FillTenantBuffers(context_.Buffers(), tenant_);
    emit TenantDocumentHooks::For(context_).Requested(which, tenant_, nullptr);
  }

  TenantRecord tenant_;
};

TEST_F(DocumentTitlesTest, MainWindowListsAreNamedByTheirKind) {
  struct Case {
    MainButton button;
    const char* name;
  };
  for (const Case& c : {Case{MainButton::kTenantList, "Tenant List.pdf"},
                        Case{MainButton::kVacancyList, "Vacancy List.pdf"},
                        Case{MainButton::kExpiredLeases, "Expired Leases.pdf"}}) {
    SCOPED_TRACE(c.name);
    main_->Button(c.button)->click();
    EXPECT_EQ(ProposedPdfName(), c.name);
  }
}

TEST_F(DocumentTitlesTest, TenantDocumentsCarryTheTenantAndTheUnit) {
  struct Case {
    TenantDocument which;
    const char* name;
  };
  // Both lease kinds share one name with the tenant and unit. The notices name only the tenant.
  for (const Case& c :
       {Case{TenantDocument::kSimpleLease, "Lease - Linda Kowalski - B2.pdf"},
        Case{TenantDocument::kExtendedLease, "Lease - Linda Kowalski - B2.pdf"},
        Case{TenantDocument::kTermination, "Notice to Terminate - Linda Kowalski.pdf"},
        Case{TenantDocument::kDepositWitholding, "Deposit Withholding - Linda Kowalski.pdf"},
        Case{TenantDocument::kChangeOfLocks, "Notice of Change of Locks - Linda Kowalski.pdf"}}) {
    SCOPED_TRACE(c.name);
    RequestTenantDocument(c.which);  // every question is cancelled: an empty answer
    EXPECT_EQ(ProposedPdfName(), c.name);
  }
}

TEST_F(DocumentTitlesTest, TheBlankFormsNameNoTenant) {
  // The blank lease and the application are reached through menu actions, not buttons, and carry
  // no tenant name.
  main_->Action(MainCommand::kBlankLease)->trigger();
  EXPECT_EQ(ProposedPdfName(), "Lease - Blank Form.pdf");
  main_->Action(MainCommand::kApplication)->trigger();
  EXPECT_EQ(ProposedPdfName(), "Rental Application.pdf");
}

}  // namespace
}  // namespace tenvora
