/*
 * Turns the general information window's figures into the texts it shows. The unit and tenant
 * counts come from one read of each file. The register's money figures are formatted, or replaced
 * by a message when the register could not be read.
 */
#include "reports/gen_figures.h"

#include "common/format.h"
#include "data/register.h"
#include "data/unit_records.h"

namespace tenvora {

PropertyFigures ReadPropertyFigures(const DataDir& dir, Date today) {
  return ComputePropertyFigures(ReadUnits(dir), ReadTenants(dir), today);
}

SummaryTexts FormatSummaryTexts(const SummaryFigures& figures) {
  SummaryTexts texts;
  texts.balance = FormatMoney(figures.balance, "$0.00");
  // The sign travels beside the text, so the window can colour the balance without reading the
  // string back.
  texts.balance_negative = figures.balance < Money();
  texts.last_rent_payment = figures.last_rent_payment_date;
  texts.expenses = FormatMoney(figures.expenses, "$0.00");
  texts.income = FormatMoney(figures.income, "$0.00");
  texts.deposits_collected = FormatMoney(figures.deposits_collected, "$#,#.00");
  return texts;
}

SummaryTexts FormatSummaryTexts(const RegisterSummary::Result& result) {
  if (result.ok) return FormatSummaryTexts(result.figures);
  // On a failed read every figure text stays empty and only `unreadable` is set, so no partial
  // sums are shown.
  SummaryTexts texts;
  texts.unreadable = SummaryUnreadableMessage(result.error);
  return texts;
}

std::string SummaryUnreadableMessage(const std::string& error) {
  return "The money figures cannot be shown because the transaction register could not be "
         "read: " +
         error;
}

PropertyTexts FormatPropertyTexts(const PropertyFigures& figures) {
  PropertyTexts texts;
  texts.units = std::to_string(figures.units);
  texts.tenants = std::to_string(figures.tenants);
  texts.vacancies = std::to_string(figures.vacancies);
  texts.occupancy_rate = OccupancyRateText(figures.occupancy_rate);
  texts.expiring_in_90_days = std::to_string(figures.expiring_in_90_days);
  texts.expiring_in_60_days = std::to_string(figures.expiring_in_60_days);
  texts.expiring_in_30_days = std::to_string(figures.expiring_in_30_days);
  texts.expired = std::to_string(figures.expired);
  return texts;
}

// The pattern "00" pads to at least two digits, so a rate of 5 gives "%05" and 75 gives "%75".
std::string OccupancyRateText(Money rate) { return "%" + FormatMoney(rate, "00"); }

}  // namespace tenvora
