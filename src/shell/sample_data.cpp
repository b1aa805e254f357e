/*
 * Writes a complete sample data folder for a made-up rental business, with every date set relative
 * to a given today. MakeSampleFolder accepts only a missing or empty folder. WriteSample then
 * writes, in order and stopping at the first failure: the data files, company, owners, units, unit
 * owners, current and former tenants, the books, the register with its category and payee lists,
 * and the schedules. Function-local static tables supply the buildings, owners, tenants and
 * expenses, and each write draws on them. Months in those tables are offsets from today's month,
 * turned into dates through MonthStart, so the same tables give a current sample on any day.
 */
#include "shell/sample_data.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "common/format.h"
#include "data/category_lists.h"
#include "data/company.h"
#include "data/contact_file.h"
#include "data/data_dir.h"
#include "data/file_store.h"
#include "data/owner_records.h"
#include "data/register.h"
#include "data/schedule.h"
#include "data/unit_details.h"
#include "data/unit_history.h"
#include "data/unit_records.h"
#include "data/vehicles.h"
#include "documents/work_order.h"
#include "records/revision.h"
#include "transactions/trans_fields.h"

namespace tenvora {
namespace {

// The first day of the month `months` away from today's month.
Date MonthStart(Date today, int months) {
  // The day of today is dropped, so the offset counts from the 1st. With today on the 17th and
  // months -2, the result is the 1st of the month two before today's.
  return AddMonths(Date{today.year, today.month, 1}, months);
}

// The register holds the last twelve months (from month -11); a lease older than that has
// been renewed since, and its current term starts within the register's span, so the
// statements count rent only over months the register records.
constexpr int kFirstRegisterMonth = -11;

// Clamps a lease start to the register's span: -30 becomes -11, while -6 stays -6. AddRents,
// TenantOf and the lease end in WriteSample all use it, so a tenant's lease start and first
// recorded rent fall in the same month.
int LeaseStartMonth(int first_month) { return std::max(first_month, kFirstRegisterMonth); }

// Lease dates as the tenants window's reports expect them.
std::string LeaseDate(Date date) { return FormatDate(date, "mm/dd/yyyy"); }

// Every field is text, as the unit record stores it, so numbers such as bedrooms and value are
// written as strings.
struct SampleUnit {
  const char* id;
  const char* street;
  const char* bedrooms;
  const char* garages;
  const char* furnished;
  const char* value;
  const char* comments;
};

// Four buildings; the city, mortgage and insurance are per building.
struct Building {
  const char* city;
  const char* mortgage_company;
  const char* mortgage_address;
  const char* mortgage_city;
  const char* agent;
  const char* agent_phone;
  const char* owner;
  const char* fee;
  std::vector<SampleUnit> units;
};

// Built once on first call and returned by reference. UnitOf keeps a pointer to a Building inside
// it, which stays valid because the table never changes. Unit ids are unique across all four
// buildings.
const std::vector<Building>& Buildings() {
  static const std::vector<Building> kBuildings = {
      {"Springfield, IL 62702",
       "First Prairie Bank",
       "PO Box 4410",
       "Springfield, IL 62708",
       "Susan Marsh, State Farm",
       "(217) 555-0175",
       "Margaret Ellis",
       "8%",
       {{"101", "140 Oak Avenue, Apt 101", "1", "0", "No", "62000",
         "Ground floor, next to the laundry room."},
        {"102", "140 Oak Avenue, Apt 102", "2", "0", "No", "74000", "Repainted this year."},
        {"103", "140 Oak Avenue, Apt 103", "2", "0", "No", "74000", ""},
        {"104", "140 Oak Avenue, Apt 104", "1", "0", "Yes", "65000",
         "Furnished: bed, sofa, table and two chairs."}}},
      {"Springfield, IL 62704",
       "Heartland Mortgage Co.",
       "2750 Wabash Avenue",
       "Springfield, IL 62704",
       "Tom Becker, Country Financial",
       "(217) 555-0131",
       "Robert Chen",
       "$45.00",
       {{"B1", "25 Birch Lane, Unit 1", "3", "1", "No", "118000", "Gas heat; tenant pays gas."},
        {"B2", "25 Birch Lane, Unit 2", "2", "1", "No", "104000",
         "Water heater serviced this year."},
        {"B3", "25 Birch Lane, Unit 3", "2", "1", "No", "104000", ""}}},
      {"Springfield, IL 62703",
       "Heartland Mortgage Co.",
       "2750 Wabash Avenue",
       "Springfield, IL 62704",
       "Tom Becker, Country Financial",
       "(217) 555-0131",
       "Robert Chen",
       "$45.00",
       {{"ELM-417", "417 Elm Street", "4", "2", "No", "186000",
         "Single-family house; tenant mows the lawn.\r\nFence repaired two years ago."}}},
      {"Springfield, IL 62701",
       "Illini Savings and Loan",
       "311 S. Fifth Street",
       "Springfield, IL 62701",
       "Susan Marsh, State Farm",
       "(217) 555-0175",
       "Cedar Court Partners LLC",
       "10%",
       {{"C1", "800 Cedar Court, #1", "1", "0", "No", "58000", ""},
        {"C2", "800 Cedar Court, #2", "1", "0", "No", "58000", ""},
        {"C3", "800 Cedar Court, #3", "1", "0", "No", "58000", ""},
        {"C4", "800 Cedar Court, #4", "1", "0", "No", "58000",
         "New blinds and paint after the last move-out."}}},
  };
  return kBuildings;
}

const std::vector<OwnerRecord>& Owners() {
  static const std::vector<OwnerRecord> kOwners = {
      {"Margaret Ellis", "2200 Westwood Drive", "Springfield", "IL", "62704", "(217) 555-0188",
       "Owns the Oak Avenue building.", "m.ellis@example.com", "Retired", "", "", "Misc"},
      {"Robert Chen", "88 Lakeshore Boulevard", "Chatham", "IL", "62629", "(217) 555-0163",
       "Birch Lane and the house on Elm Street.", "rchen@example.com", "Memorial Hospital", "", "",
       "Misc"},
      {"Cedar Court Partners LLC", "500 S. Sixth Street, Suite 310", "Springfield", "IL", "62701",
       "(217) 555-0110", "Ask for Ellen Vasquez.", "office@cedarcourt.example.com", "", "",
       "Cedar Court Partners LLC", "Accounting"},
  };
  return kOwners;
}

// A tenant of the sample: months count from today's month (0), negative into the past.
struct SampleTenant {
  const char* unit;
  const char* name;
  const char* home_phone;
  const char* work_phone;
  int rent;             // whole dollars a month, due on the 1st
  int first_month;      // the lease starts on the 1st of this month
  int last_paid_month;  // the last month paid for (0: this one)
  int pays_late_by;     // days after the 1st the rent comes in
  const char* occupants;
  const char* pets;
};

// Current tenants, with the day their lease ends counted from today: one ended 20 days ago
// (month to month since), then one within 30, 60 and 90 days each, the rest later.
struct CurrentTenant {
  SampleTenant tenant;
  int lease_end_in_days;  // 0: a year after the start
};

// In WriteSample, lease_end_in_days is added to today, so B1's -20 gives a lease that ended twenty
// days ago. A last_paid_month of -1, as for B1, means AddRents makes no entry for this month.
const std::vector<CurrentTenant>& CurrentTenants() {
  static const std::vector<CurrentTenant> kTenants = {
      {{"101", "Maria Alvarez", "(217) 555-0101", "(217) 555-0450", 850, -30, 0, 0, "", ""}, 15},
      {{"102", "Priya Natarajan", "(217) 555-0102", "", 875, -6, 0, 1, "", "One cat"}, 0},
      {{"103", "James & Tonya Wright", "(217) 555-0103", "(217) 555-0822", 900, -14, 0, 2,
        "Tonya Wright, Eli Wright (7)", ""},
       45},
      {{"104", "Samuel Okafor", "(217) 555-0104", "(217) 555-0900", 825, -11, 0, 3, "", ""}, 75},
      // Behind with this month's rent.
      {{"B1", "Linda Kowalski", "(217) 555-0111", "", 1100, -40, -1, 4, "Anna Kowalski",
        "Small dog"},
       -20},
      {{"B2", "Ahmed Hassan", "(217) 555-0112", "(217) 555-0613", 1050, -7, 0, 0, "Mina Hassan",
        ""},
       0},
      {{"B3", "Chloé Dubois", "(217) 555-0113", "(217) 555-0377", 1075, -20, 0, 1, "", ""}, 150},
      {{"ELM-417", "Robert & Jean Miller", "(217) 555-0417", "(217) 555-0290", 1450, -26, 0, 2,
        "Jean Miller, Sam Miller (12), Lily Miller (9)", "Two dogs"},
       200},
      {{"C1", "Daniel Park", "(217) 555-0121", "(217) 555-0734", 700, -9, 0, 0, "", ""}, 270},
      {{"C2", "Grace Thompson", "(217) 555-0122", "", 725, -18, 0, 3, "", "One cat"}, 320},
      {{"C3", "Marcus Reed", "(217) 555-0123", "(217) 555-0588", 700, -5, 0, 1, "", ""}, 210},
  };
  return kTenants;
}

// Former tenants: each left at the end of the month it last paid for, and had its deposit
// back (less what the move-out cost) nine days later. C4 has stood vacant since.
struct FormerTenant {
  SampleTenant tenant;
  // Whole dollars returned. The register shows it as a negative Deposit Refund amount, for example
  // "-700".
  int refund;
};

// The 102 tenant last paid in month -7, and the current 102 lease starts in month -6, so 102 is
// relet. No current tenant has C4, so WriteSample gives C4 a vacant record.
const std::vector<FormerTenant>& FormerTenants() {
  static const std::vector<FormerTenant> kTenants = {
      {{"102", "Kevin Walsh", "(217) 555-0155", "", 850, -30, -7, 2, "", ""}, 700},
      {{"C4", "Dolores Fitzgerald", "(217) 555-0124", "", 700, -34, -2, 0, "", "Bird"}, 600},
  };
  return kTenants;
}

// Searches the buildings in order and sets *building to the building of the first unit whose id
// matches. An unknown id falls back to the first unit of the first building instead of failing.
// Every id in the tenant tables is present, so that fallback is not reached from this file.
const SampleUnit& UnitOf(std::string_view id, const Building** building) {
  for (const Building& b : Buildings()) {
    for (const SampleUnit& unit : b.units) {
      if (unit.id == id) {
        *building = &b;
        return unit;
      }
    }
  }
  *building = &Buildings().front();
  return Buildings().front().units.front();
}

// Street and city come from the unit's building. The lease start is clamped to the register's
// span, and the rent text fills two fields. The field after the rent is "200" when the tenant has
// pets and empty otherwise. The string built from t.pets needs a non-null pointer, and every table
// row supplies one.
TenantRecord TenantOf(const SampleTenant& t, Date lease_end, Date today) {
  const Building* building = nullptr;
  const SampleUnit& unit = UnitOf(t.unit, &building);
  const Date start = MonthStart(today, LeaseStartMonth(t.first_month));
  const std::string rent = std::to_string(t.rent);
  // Positional aggregate initialisation, so the order of these values must follow the order of
  // TenantRecord's members.
  return {t.unit,
          unit.street,
          building->city,
          t.name,
          t.home_phone,
          t.work_phone,
          LeaseDate(start),
          LeaseDate(lease_end),
          "1",
          rent,
          std::string(t.pets).empty() ? "" : "200",
          t.occupants,
          t.pets,
          "150",
          rent};
}

// One register entry as the entry window's fields would hold it.
struct Entry {
  Date date;
  CategoryType type;
  std::string payee;
  std::string amount;
  std::string category;
  std::string unit;
  std::string memo;
  // A voided entry is stored like any other, and WriteSample then voids it by its transaction
  // number.
  bool voided = false;
};

// Adds one income entry per month, from the clamped lease start through last_paid_month inclusive,
// each dated pays_late_by days after the 1st. For example, first_month -18, last_paid_month 0 and
// pays_late_by 3 give twelve entries (months -11 to 0), each on the 4th. Nothing is added when
// last_paid_month is before the start.
void AddRents(std::vector<Entry>& entries, const SampleTenant& t, Date today) {
  const int from = LeaseStartMonth(t.first_month);
  for (int month = from; month <= t.last_paid_month; ++month) {
    const Date due = MonthStart(today, month);
    entries.push_back({AddDays(due, t.pays_late_by), CategoryType::kIncome, t.name,
                       std::to_string(t.rent), std::string(kRentsReceived), t.unit,
                       MonthName(due.month) + " Payment"});
  }
}

// The deposit equals one month's rent and is dated five days before the 1st of the lease's first
// month. A lease starting at -6 is therefore paid in month -7. Leases starting before month -11,
// such as -30, get no deposit entry.
void AddDeposit(std::vector<Entry>& entries, const SampleTenant& t, Date today) {
  // Paid when the lease was signed, a few days before it starts; only this year's show.
  if (t.first_month < -11) return;
  entries.push_back({AddDays(MonthStart(today, t.first_month), -5), CategoryType::kDeposit, t.name,
                     std::to_string(t.rent), "Deposit", t.unit, "Security deposit"});
}

// Month is an offset from today's month and day is the day of that month. Amount is text with
// cents, stored as written.
struct Expense {
  int month;
  int day;
  const char* payee;
  const char* category;
  const char* amount;
  const char* unit;
  const char* memo;
};

// The work-order entries in WriteBooks for 103, B2 and C4 use the same months and days as these
// expenses, so the logbooks and the register agree.
const std::vector<Expense>& Expenses() {
  static const std::vector<Expense> kExpenses = {
      {-11, 5, "Sangamon County Treasurer", "Taxes", "3250.00", "101",
       "Property tax, second installment"},
      {-10, 15, "State Farm Insurance", "Insurance", "2640.00", "101",
       "Yearly policy, Oak Avenue and Cedar Court"},
      {-9, 3, "Ace Plumbing & Heating", "Repairs", "185.00", "103", "Kitchen sink leak"},
      {-8, 20, "Springfield Water Dept.", "Utilities", "412.60", "101", "Water and sewer"},
      {-7, 12, "Green Lawn Care", "Cleaning and Maintenance", "260.00", "ELM-417",
       "Spring cleanup"},
      {-6, 4, "Sangamon County Treasurer", "Taxes", "3250.00", "101",
       "Property tax, first installment"},
      {-6, 18, "Bright Coat Painters", "Repairs", "950.00", "102", "Repaint after move-out"},
      {-5, 20, "Springfield Water Dept.", "Utilities", "398.25", "101", "Water and sewer"},
      {-4, 9, "Ace Plumbing & Heating", "Repairs", "340.00", "B2", "Water heater thermostat"},
      {-3, 22, "Green Lawn Care", "Cleaning and Maintenance", "180.00", "C1", "Leaf removal"},
      {-2, 20, "Springfield Water Dept.", "Utilities", "405.10", "101", "Water and sewer"},
      {-1, 6, "Springfield Journal", "Advertising", "65.00", "C4", "For rent ad, Cedar Court #4"},
      {-1, 14, "Sparkle Cleaning Co.", "Cleaning and Maintenance", "225.00", "C4",
       "Move-out cleaning"},
      {0, 8, "Home Depot", "Supplies", "143.37", "C4", "Paint and blinds"},
  };
  return kExpenses;
}

// Builds entries in table order: former tenants (rents, deposit, refund), then current tenants,
// the voided duplicate, laundry income, the late fee and the expenses. A final sort by date and a
// cut at today put them in register order.
std::vector<Entry> RegisterEntries(Date today) {
  std::vector<Entry> entries;
  for (const FormerTenant& former : FormerTenants()) {
    AddRents(entries, former.tenant, today);
    AddDeposit(entries, former.tenant, today);
    // The refund falls on the 10th of the month after the last one paid (1st plus nine days). A
    // last paid month of -7 gives a refund on the 10th of month -6.
    entries.push_back({AddDays(MonthStart(today, former.tenant.last_paid_month + 1), 9),
                       CategoryType::kDeposit, former.tenant.name,
                       "-" + std::to_string(former.refund), "Deposit Refund", former.tenant.unit,
                       "Security deposit less move-out costs"});
  }
  for (const CurrentTenant& current : CurrentTenants()) {
    AddRents(entries, current.tenant, today);
    AddDeposit(entries, current.tenant, today);
  }
  // Grace Thompson's rent three months ago was entered twice; the second one was voided.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Only the month number is compared, not the year. The C2 tenant's rents run from month -11 to
    // 0, twelve distinct month numbers, so exactly one entry matches.
    if (entries[i].payee == "Grace Thompson" && entries[i].type == CategoryType::kIncome &&
        entries[i].date.month == MonthStart(today, -3).month) {
      // Copied before the insert, because the insert may reallocate and leave entries[i] dangling.
      Entry duplicate = entries[i];
      duplicate.voided = true;
      // The copy lands at i + 1. The break keeps the loop from reaching it, since the copy would
      // match again.
      entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(i) + 1, duplicate);
      break;
    }
  }
  // Laundry income arrives every three months on the 10th. The month 0 entry is dropped later when
  // today is before the 10th, and WriteSchedules mirrors that same rule for the schedule's last
  // done date.
  for (int month : {-9, -6, -3, 0}) {
    entries.push_back({AddDays(MonthStart(today, month), 9), CategoryType::kIncome,
                       "Coin-Op Laundry Services", "120.00", "Laundry Income", "101",
                       "Laundry machines, Oak Avenue"});
  }
  // Dated the 8th of month -4.
  entries.push_back({AddDays(MonthStart(today, -4), 7), CategoryType::kFee, "Linda Kowalski",
                     "50.00", "Late Fee", "B1", "Rent paid after the 5th"});
  for (const Expense& e : Expenses()) {
    // The 1st plus day - 1 lands on the given day, so day 5 gives the 5th.
    entries.push_back({AddDays(MonthStart(today, e.month), e.day - 1), CategoryType::kExpense,
                       e.payee, e.amount, e.category, e.unit, e.memo});
  }
  // In the order they were entered: by date, and nothing after today.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.date < b.date; });
  // The stable sort keeps same-day entries in the order they were added, so the voided copy stays
  // right after its original and gets the next transaction number. This erase then drops anything
  // dated after today, such as this month's late rents or the expense on the 8th when today is
  // earlier.
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [today](const Entry& e) { return today < e.date; }),
                entries.end());
  return entries;
}

// Prefixes the file name to the error, so a failure says which file could not be written.
SaveResult WriteRecords(const DataDir& dir, std::string_view name,
                        const std::vector<Record>& records) {
  std::string error;
  if (!WriteRecordFile(dir, name, records, &error)) {
    return SaveResult::Failed(std::string(name) + ": " + error);
  }
  return SaveResult::Ok();
}

// The phone book, vehicles, unit details, logbooks, work orders and the checks list: a few
// entries each, as their windows would have saved them, so that none opens empty.
SaveResult WriteBooks(const DataDir& dir, Date today) {
  // Each contact goes through SaveContact one at a time, and the first failure stops the write.
  const std::vector<ContactRecord> phone_book = {
      {"Ace Plumbing & Heating", "1910 S. Grand Avenue", "Springfield", "IL", "62703",
       "(217) 555-0190", "24-hour emergency line; ask for Dave.", "service@aceplumbing.example.com",
       "", "", "Ace Plumbing & Heating", "Plumber"},
      {"Bright Coat Painters", "77 Walnut Street", "Springfield", "IL", "62702", "(217) 555-0147",
       "Interior painting between tenants.", "", "", "", "Bright Coat Painters", "Painter"},
      {"Green Lawn Care", "3300 Peoria Road", "Springfield", "IL", "62702", "(217) 555-0166",
       "Mows Elm Street; spring and fall cleanups.", "", "", "", "Green Lawn Care", "Lawn"},
      {"Sparkle Cleaning Co.", "15 Jefferson Street", "Springfield", "IL", "62701",
       "(217) 555-0128", "Move-out cleaning, two days' notice.", "", "", "", "Sparkle Cleaning Co.",
       "Cleaning"},
  };
  for (const ContactRecord& contact : phone_book) {
    ContactSaveResult saved = SaveContact(dir, kPhoneBookFile, contact);
    if (!saved.ok) return SaveResult::Failed(std::string(kPhoneBookFile) + ": " + saved.error);
  }

  const std::vector<VehicleRecord> vehicles = {
      {"Maria Alvarez", "Honda", "Civic", "Blue", "AB 12345", "IL"},
      {"Linda Kowalski", "Ford", "Escape", "Silver", "KW 88120", "IL"},
      {"Robert & Jean Miller", "Toyota", "Sienna", "White", "MLR 417", "IL"},
      {"Daniel Park", "Subaru", "Outback", "Green", "DP 7031", "MO"},
  };
  for (const VehicleRecord& vehicle : vehicles) {
    if (SaveResult r = SaveVehicle(dir, vehicle); !r) return r;
    // Each vehicle's make, model, color and state also go to their own list file through
    // AddLineIfAbsent.
    for (const auto& [file, value] :
         {std::pair{kMakeFile, vehicle.Make}, std::pair{kModelFile, vehicle.Model},
          std::pair{kColorFile, vehicle.Color}, std::pair{kStateFile, vehicle.State}}) {
      if (SaveResult r = AddLineIfAbsent(dir, file, value); !r) {
        return SaveResult::Failed(std::string(file) + ": " + r.error);
      }
    }
  }

  // Positional initialisation follows UnitDetailRecord's member order. Only three units get
  // details, and empty strings leave those fields blank.
  const std::vector<UnitDetailRecord> details = {
      {"101",
       "620",
       "Paint, eggshell white",
       "Vinyl plank",
       "K-101",
       "Rheem 40 gal, RH4021",
       "Installed four years ago",
       "Carrier 80%, CR220",
       "Filter changed in the fall",
       "Frigidaire FF18",
       "",
       "GE electric range",
       "",
       "Window unit",
       "",
       "",
       "",
       "",
       "",
       "",
       ""},
      {"B2",
       "940",
       "Paint, light grey",
       "Carpet in bedrooms, tile in kitchen",
       "K-B2",
       "A.O. Smith 50 gal, AS5011",
       "Thermostat replaced this year",
       "Lennox 90%, LX901",
       "",
       "Whirlpool WR21",
       "",
       "Whirlpool gas range",
       "",
       "Central air",
       "Serviced in May",
       "Two, bedrooms",
       "",
       "",
       "",
       "",
       ""},
      {"ELM-417",
       "1650",
       "Paint; wallpaper in the dining room",
       "Hardwood, tile in baths",
       "K-417",
       "Bradford White 50 gal",
       "",
       "Trane XR80",
       "Cleaned last October",
       "Samsung RF26",
       "Ice maker repaired",
       "GE gas range",
       "",
       "Central air",
       "",
       "Three, living and bedrooms",
       "",
       "ADT panel by the back door",
       "Code with the owner",
       "Shed",
       "Padlock key K-417S"},
  };
  for (const UnitDetailRecord& detail : details) {
    if (SaveResult r = SaveUnitDetails(dir, detail); !r) return r;
  }

  // Lists every unit id in building order for AppendUnitHistory.
  std::vector<std::string> unit_ids;
  for (const Building& b : Buildings()) {
    for (const SampleUnit& u : b.units) unit_ids.emplace_back(u.id);
  }
  // Formats the given day of a month offset as mm/dd/yyyy. For example, (-9, 3) gives the 3rd of
  // month -9.
  const auto date_text = [today](int months, int day) {
    return LeaseDate(AddDays(MonthStart(today, months), day - 1));
  };
  struct BookEntry {
    const char* unit;
    int month;
    int day;
    const char* text;
    bool work;
  };
  // Every month here is negative, so each entry falls before today whatever today's day is. An
  // entry with work set goes to the work file through WorkEntryText; otherwise it goes to the log
  // file through LogEntryText.
  const BookEntry entries[] = {
      {"103", -9, 3, "Kitchen sink leaking under the cabinet; Ace replaced the trap.", true},
      {"B2", -4, 9, "Water heater not holding temperature; thermostat replaced.", true},
      {"C4", -1, 14, "Move-out cleaning and new blinds before showing the unit.", true},
      {"101", -6, 2, "Tenant reports the bathroom fan is noisy. Checked it; it needs oiling.",
       false},
      {"B1", -2, 11, "Rent came in late again; reminded Linda of the late fee.", false},
      {"ELM-417", -1, 20, "Walked the yard with Robert Miller; fence and gutters fine.", false},
  };
  for (const BookEntry& e : entries) {
    const std::string date = date_text(e.month, e.day);
    const std::string text = e.work ? WorkEntryText(date, e.text) : LogEntryText(date, e.text);
    const HistorySave saved =
        AppendUnitHistory(dir, e.unit, e.work ? kWorkExtension : kLogExtension, unit_ids, text);
    if (!saved.ok) return SaveResult::Failed(std::string(e.unit) + ": " + saved.error);
  }

  // Checks received this month, not yet archived.
  for (const char* check :
       {"Maria Alvarez - $850 - Check No.2231", "Priya Natarajan - $875 - Check No.518",
        "James & Tonya Wright - $900 - Check No.1407"}) {
    // Each line is dated the 1st of this month in mm/dd/yy form. The three tenants named are the
    // ones whose rent comes in within two days of the 1st.
    if (SaveResult r = AddLineIfAbsent(
            dir, "Checks.dat", FormatDate(MonthStart(today, 0), "mm/dd/yy") + " - " + check);
        !r) {
      return SaveResult::Failed("Checks.dat: " + r.error);
    }
  }
  return SaveResult::Ok();
}

// Three recurring transactions: the insurance and the laundry income, entered into the
// register so far, are up to date; the mortgage, set up this month, has its first payment due.
SaveResult WriteSchedules(const DataDir& dir, Date today) {
  // Fills a ScheduleRecord from its arguments and turns it into a schedule entry through
  // MakeScheduleEntry. last_done is moved in, and an empty one marks a schedule never yet entered.
  auto schedule = [](const char* id, const char* type, const char* payee, const char* amount,
                     const char* category, const char* memo, const char* every, const char* unit,
                     const char* day, Date first, std::string last_done) {
    ScheduleRecord record;
    record.ScheduleId = id;
    record.TypeCode = type;
    record.Payee = payee;
    record.Amount = amount;
    record.Category = category;
    record.UnitId = "101";
    record.Memo = memo;
    record.Every = every;
    record.Unit = unit;
    record.Day = day;
    record.FirstDate = ScheduleDateText(first);
    record.LastDone = std::move(last_done);
    return MakeScheduleEntry(record);
  };
  // The 15th of month -10, the same date as the yearly insurance expense.
  const Date insurance = AddDays(MonthStart(today, -10), 14);  // as in the expenses
  Date laundry = AddDays(MonthStart(today, 0), 9);             // as in the register entries
  // The last laundry entry still in the register: this month's 10th once today has reached it,
  // otherwise the 10th of month -3. With today on the 5th, it is month -3's.
  if (today < laundry) laundry = AddDays(MonthStart(today, -3), 9);
  // The mortgage starts on the 1st of this month with no last done date, so its first payment is
  // due. The insurance has the same first and last done date. The laundry runs from the 10th of
  // month -9.
  const std::vector<ScheduleEntry> entries = {
      schedule("1", "E", "First Prairie Bank", "1850.00", "Mortgage Interest",
               "Mortgage, Oak Avenue", "1", "M", "1", MonthStart(today, 0), ""),
      schedule("2", "E", "State Farm Insurance", "2640.00", "Insurance",
               "Yearly policy, Oak Avenue and Cedar Court", "1", "Y", "", insurance,
               ScheduleDateText(insurance)),
      schedule("3", "I", "Coin-Op Laundry Services", "120.00", "Laundry Income",
               "Laundry machines, Oak Avenue", "3", "M", "10", AddDays(MonthStart(today, -9), 9),
               ScheduleDateText(laundry)),
  };
  if (SaveResult r = WriteScheduleFile(dir, entries); !r) {
    return SaveResult::Failed(std::string(kScheduleFile) + ": " + r.error);
  }
  // Saved in the recurring transactions window, their payees joined the payee list.
  HeldLists lists;
  for (const ScheduleEntry& entry : entries) {
    // Payees are added only after the schedule file is written. The register's payees were added
    // earlier in WriteSample.
    if (SaveResult r = AddPayee(dir, entry.record.Payee, lists); !r) return r;
  }
  return SaveResult::Ok();
}

// CreateDataFiles runs first, so every later save finds its files. Each step returns on its first
// failure, which can leave a partly written folder.
SaveResult WriteSample(const DataDir& dir, Date today) {
  if (SaveResult made = CreateDataFiles(dir); !made) return made;
  std::string error;
  if (!SaveCompanyInfo(
          dir,
          {"Maple Street Rentals", "12 Maple Street", "Springfield, IL 62704", "(217) 555-0142"},
          &error)) {
    return SaveResult::Failed("Company.Dat: " + error);
  }
  for (const OwnerRecord& owner : Owners()) {
    OwnerSaveResult saved = SaveOwner(dir, owner);
    if (!saved.ok) return SaveResult::Failed("PropOwn.dat: " + saved.error);
  }

  // Both lists are built in the same building and unit order, one record per unit, so RentUnit.Dat
  // and PropUnit.dat list the units alike.
  std::vector<Record> units;
  std::vector<Record> unit_owners;
  for (const Building& b : Buildings()) {
    for (const SampleUnit& u : b.units) {
      units.push_back(UnitRecord{u.id, u.street, b.city, u.bedrooms, u.garages, u.furnished,
                                 u.value, b.mortgage_company, b.mortgage_address, b.mortgage_city,
                                 b.agent, b.agent_phone, u.comments}
                          .ToRecord());
      unit_owners.push_back(UnitOwnerRecord{u.id, b.owner, b.fee}.ToRecord());
    }
  }
  if (SaveResult r = WriteRecords(dir, "RentUnit.Dat", units); !r) return r;
  if (SaveResult r = WriteRecords(dir, "PropUnit.dat", unit_owners); !r) return r;

  // RentInfo.Dat in the order the units were first saved in the tenants window; the unit a
  // former tenant left empty holds its vacant record.
  std::vector<Record> tenants;
  std::vector<Record> former;
  for (const Building& b : Buildings()) {
    for (const SampleUnit& u : b.units) {
      // A lease end of 0 means a year after the start, less a day: a start at month -6 ends on the
      // last day of month +5. Any other value is counted in days from today.
      for (const CurrentTenant& c : CurrentTenants()) {
        if (c.tenant.unit != std::string_view(u.id)) continue;
        const Date start = MonthStart(today, LeaseStartMonth(c.tenant.first_month));
        const Date end = c.lease_end_in_days == 0 ? AddDays(AddMonths(start, 12), -1)
                                                  : AddDays(today, c.lease_end_in_days);
        tenants.push_back(TenantOf(c.tenant, end, today).ToRecord());
      }
      for (const FormerTenant& f : FormerTenants()) {
        if (f.tenant.unit != std::string_view(u.id)) continue;
        const TenantRecord left =
            TenantOf(f.tenant, AddDays(MonthStart(today, f.tenant.last_paid_month + 1), -1), today);
        former.push_back(left.ToRecord());
        const bool relet = std::any_of(
            CurrentTenants().begin(), CurrentTenants().end(),
            [&](const CurrentTenant& c) { return c.tenant.unit == std::string_view(u.id); });
        // Only an unrelet unit (C4 here) gets a vacant record in RentInfo.Dat. A relet unit (102)
        // keeps its former tenant only in OldRent.dat.
        if (!relet) tenants.push_back(VacatedTenant(left).ToRecord());
      }
    }
  }
  if (SaveResult r = WriteRecords(dir, "RentInfo.Dat", tenants); !r) return r;
  if (SaveResult r = WriteRecords(dir, "OldRent.dat", former); !r) return r;
  if (SaveResult r = WriteBooks(dir, today); !r) return r;

  // The register, and the category and payee lists its entries add to, as the entry
  // window's Save leaves them.
  HeldLists lists;
  // Keyed by type and name, so the same name under two types is added once for each. Only the
  // first use of a category or payee calls AddCategory or AddPayee.
  std::set<std::pair<int, std::string>> categories;
  std::set<std::string> payees;
  // Transaction numbers follow the sorted register order, starting at 1.
  int32_t n = 0;
  for (const Entry& e : RegisterEntries(today)) {
    if (categories.insert({static_cast<int>(e.type), e.category}).second) {
      AddCategoryResult added = AddCategory(dir, e.type, e.category, lists);
      if (!added.ok) return SaveResult::Failed("category list: " + added.error);
    }
    if (payees.insert(e.payee).second) {
      if (SaveResult r = AddPayee(dir, e.payee, lists); !r) return r;
    }
    const TransFields fields{e.type, e.payee, CalendarDateText(e.date), e.amount, e.category,
                             e.unit, e.memo};
    ++n;
    if (SaveResult r = StoreTransaction(dir, n, BuildTransactionRecord(fields), e.unit); !r) {
      return r;
    }
    if (e.voided) {
      // Voids the entry just stored under n, so the duplicate is saved first and then marked void.
      if (SaveResult r = VoidTransaction(dir, n); !r) return r;
    }
  }
  // Schedules go last. Their payees are added after the register's.
  return WriteSchedules(dir, today);
}

}  // namespace

// Refuses a path that is a file, an unreadable folder or a non-empty folder, and creates a missing
// one. If the status check itself fails, the path counts as missing and creation is tried.
SaveResult MakeSampleFolder(const std::filesystem::path& folder, Date today) {
  std::error_code ec;
  const auto status = std::filesystem::status(folder, ec);
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_directory(status)) {
      return SaveResult::Failed(folder.string() + " is a file, not a folder.");
    }
    std::filesystem::directory_iterator first(folder, ec);
    if (ec) return SaveResult::Failed(folder.string() + " cannot be read: " + ec.message());
    if (first != std::filesystem::directory_iterator()) {
      return SaveResult::Failed(folder.string() +
                                " is not empty. The sample data goes into a new folder only, so "
                                "that no data folder is ever changed by it.");
    }
  } else if (!std::filesystem::create_directories(folder, ec) || ec) {
    return SaveResult::Failed(folder.string() + " cannot be made: " + ec.message());
  }
  return WriteSample(DataDir(folder), today);
}

// Returns the first free name: the base name, then the base name followed by 2, 3 and so on. An
// error from exists counts as free and ends the search at that name.
std::filesystem::path NewSampleFolderPath(const std::filesystem::path& parent) {
  std::filesystem::path path = parent / "Tenvora Sample";
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(path, ec); ++n) {
    path = parent / ("Tenvora Sample " + std::to_string(n));
  }
  return path;
}

}  // namespace tenvora
