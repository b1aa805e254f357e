#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/date.h"
#include "common/money.h"
#include "data/company.h"
#include "data/unit_records.h"

class QWidget;

namespace tenvora {

class AppContext;
class Dialogs;

// The six letters to a tenant of the tenants window's "&Print" menu. Each composer takes the
// tenant's fields as they stand in the window (RenterName, StreetAddress, CityStateZip,
// SecurityDeposit), today's date and the answers to its questions, and returns the letter:
// lines joined by CR LF, a paragraph being one line. Typed values go in as typed (a double
// quote as an apostrophe); "$0.00" places show a typed number as dollars and anything else as
// typed.

std::string ComposeDepositWitholding(const TenantRecord& tenant, Date today);

struct RentIncreaseAnswers {
  std::string increase;  // shown as "$0.00" when it is a number
  std::string effective_date;
  std::string signer;
};
std::string ComposeRentIncrease(const TenantRecord& tenant, std::string_view company_name,
                                Date today, const RentIncreaseAnswers& answers);

struct FiveDayAnswers {
  Money amount;  // the sum due, more than zero
  std::string signer;
};
std::string ComposeFiveDayNotice(const TenantRecord& tenant, std::string_view company_name,
                                 Date today, const FiveDayAnswers& answers);
// The five-day notice's sum due from its typed answer: a number as a person types one
// ("1,200", "$450.00"), or else the digits and one decimal point the answer starts with, the
// rest ignored ("12abc" is 12). A sign or an exponent is not read ("-200" and "1e3" are not
// sums due). nullopt when that comes to zero (the question is then asked again).
std::optional<Money> FiveDayAmount(std::string_view answer);
// The day by which the five-day notice's sum must be paid.
Date FiveDayDeadline(Date today);

std::string ComposeTermination(const TenantRecord& tenant, Date today,
                               std::string_view vacate_date);

struct ChangeOfLocksAnswers {
  std::string key_holder;
  std::string key_address;
  std::string posting_date;
};
std::string ComposeChangeOfLocks(const TenantRecord& tenant, Date today,
                                 const ChangeOfLocksAnswers& answers);

struct ContractualLienAnswers {
  std::string owed;
  std::string period_from;
  std::string period_to;
  std::string phone;
};
std::string ComposeContractualLien(const TenantRecord& tenant, std::string_view company_name,
                                   Date today, const ContractualLienAnswers& answers);

enum class Notice {
  kDepositWitholding,
  kRaiseRent,
  kFiveDayNotice,
  kTermination,
  kChangeOfLocks,
  kContractualLien,
};

// The letter's title: its kind and the tenant ("Notice to Terminate - Ann Lee").
std::string NoticeTitle(Notice which, const TenantRecord& tenant);

// The questions each letter asks, in order (each in an input box titled with the program's
// name, no default answer).
inline constexpr const char* kRaiseRentIncreaseQuestion =
    "Enter the amount of increase of the new rental rate.";
inline constexpr const char* kRaiseRentDateQuestion =
    "Enter the date the rate increase is take affect.";
inline constexpr const char* kSignerQuestion =
    "Enter the representative's name that will be signing this letter.";
inline constexpr const char* kAmountDueQuestion = "Enter the amount due at this time.";
inline constexpr const char* kVacateDateQuestion =
    "Enter the date the tenant is to vacate premises by midnight.";
inline constexpr const char* kKeyHolderQuestion =
    "Enter the name of person from whom key may be obtained.";
inline constexpr const char* kKeyAddressQuestion =
    "Enter the address of where key may be obtained.";
inline constexpr const char* kPostingDateQuestion = "Enter the date of posting on resident's door.";
inline constexpr const char* kOwedQuestion = "How much is currently owed by tenant?";
inline constexpr const char* kPeriodFromQuestion = "Enter the start of the deliquent period.";
inline constexpr const char* kPeriodToQuestion = "Enter the end of the deliquent period.";
inline constexpr const char* kPhoneQuestion = "Enter your current phone number.";

// "You need to enter the amount as just numbers and a decimal such as 200.50. The amount you
// entered (abc) can not be processed."
std::string FiveDayAmountMessage(std::string_view answer);

// Asks the letter's questions through `dialogs` and composes it. A cancelled question is an
// empty answer, except in the five-day notice: there an empty or cancelled answer stops the
// letter, and nullopt comes back (the caller then leaves Final Edit as it was). An amount that
// is no sum due is refused with a message and asked again.
std::optional<std::string> BuildNotice(Notice which, const TenantRecord& tenant,
                                       const CompanyInfo& company, Date today, Dialogs& dialogs,
                                       QWidget* parent);

// The tenants window's menu entry: builds the letter for the window's fields `tenant` with
// the company name held for the run and today's date, and shows it in Final Edit. A letter
// that stops early leaves Final Edit as it was (its text, its unsaved edits) and unshown.
void ShowNotice(AppContext& context, Notice which, const TenantRecord& tenant, QWidget* parent);

}  // namespace tenvora
