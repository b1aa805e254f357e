#pragma once

#include <string>
#include <string_view>

#include "data/company.h"
#include "data/unit_records.h"

class QWidget;

namespace tenvora {

class AppContext;
class Dialogs;

// The three residential leases. Each is one text for the Final Edit window: lines joined by
// CR LF, a paragraph being one line. Tenant values come from the current record buffers as
// the tenants window filled them, landlord values from the company information; every value
// goes in as typed (a double quote as an apostrophe).

// The simple lease, filled entirely from the tenant on screen; the landlord's name and
// mailing address (company address and city, state, zip) are the company's.
std::string ComposeSimpleLease(const TenantBuffers& tenant, const CompanyInfo& landlord);

// The answers of the extended lease's nine questions, as typed (a cancel is an empty answer).
struct ExtendedLeaseAnswers {
  std::string period;
  std::string begin_date;
  std::string end_date;
  std::string due_day;
  std::string late_charge;
  std::string returned_check_charge;
  std::string occupants;
  std::string vehicles;
  std::string reletting_charge;
};

// The nine questions, in the order they are asked.
inline constexpr const char* kExtendedLeaseQuestions[9] = {
    "Enter the length of time that this lease is to be in affect. i.e. 1 Year, 6 Months, etc.",
    "Enter the date the lease is to take affect.",
    "Enter the date for the last day the lease is to be in affect.",
    "Enter the day of the month on which the rent will be due. (Please enter as 1st, 2nd, 3rd, "
    "etc.)",
    "Enter the amount to be charged per day for late rent.",
    "Enter the amount to be charged for returned checks.",
    "Enter the greatest number of occupants that may reside in premises.",
    "Enter the maximum number of vehicles that may reside on premises.",
    "Enter the amount to be used for Reletting (Not to exceed 1 month's rent).",
};

// Asks the nine questions, one after another, in input boxes titled with the program's name.
ExtendedLeaseAnswers AskExtendedLeaseQuestions(Dialogs& dialogs, QWidget* parent);

// The extended lease: the tenant's name, premises, rent and deposit, the company's name,
// address and phone, and the answers (the lease's own term and due day are the answers, not
// the tenant record's).
std::string ComposeExtendedLease(const TenantBuffers& tenant, const CompanyInfo& company,
                                 const ExtendedLeaseAnswers& answers);

// The extended lease with every tenant value and answer left as a writing line to fill in by
// hand; the landlord's details are the company's.
std::string ComposeBlankLease(const CompanyInfo& company);

// A lease's title: "Lease - <renter> - <unit>" (the parts typed); the blank form's.
std::string LeaseTitle(const TenantBuffers& tenant, std::string_view unit_id);
inline constexpr const char* kBlankLeaseTitle = "Lease - Blank Form";

// The commands, each showing its lease in Final Edit. The tenant's values are the current
// record buffers (the tenants window fills them first); the landlord's are read from
// Company.Dat each time (a missing or short file leaves its values empty). `unit_id` is the
// tenant's unit, for the title.
// The tenants window's "&Simple Lease".
void ShowSimpleLease(AppContext& context, std::string_view unit_id = {});
// The tenants window's "&Extended Lease": asks the nine questions over `parent` first.
void ShowExtendedLease(AppContext& context, QWidget* parent, std::string_view unit_id = {});
// The main window's "&Blank Lease".
void ShowBlankLease(AppContext& context);

// The writing line a lease leaves for a value filled in by hand (30 underscores).
inline constexpr const char* kLeaseWritingLine = "______________________________";

}  // namespace tenvora
