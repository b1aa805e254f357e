#include "reports/gen_figures.h"

#include "common/format.h"
#include "data/register.h"
#include "data/unit_records.h"

namespace tenvora {

GeneralFigures ComputeGeneralFigures(const DataDir& dir, Date today) {
  GeneralFigures figures;
  // Unreadable files count as empty: the window shows what it can.
  figures.property = ComputePropertyFigures(ReadUnits(dir), ReadTenants(dir), today);
  figures.summary = ReadSummaryFigures(dir);
  return figures;
}

SummaryTexts FormatSummaryTexts(const SummaryFigures& figures) {
  SummaryTexts texts;
  texts.balance = FormatMoney(figures.balance, "$0.00");
  texts.balance_negative = figures.balance < Money();
  texts.last_rent_payment = figures.last_rent_payment_date;
  texts.expenses = FormatMoney(figures.expenses, "$0.00");
  texts.income = FormatMoney(figures.income, "$0.00");
  texts.deposits_collected = FormatMoney(figures.deposits_collected, "$#,#.00");
  return texts;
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

std::string OccupancyRateText(Money rate) { return "%" + FormatMoney(rate, "00"); }

}  // namespace tenvora
