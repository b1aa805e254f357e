// Every save of the record and list files: when the new content landed but the folder could
// not be flushed, the save succeeds and carries the reason, so the window can say "Saved, but
// ..." and a retry never makes the change twice.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "data/category_lists.h"
#include "data/company.h"
#include "data/contact_file.h"
#include "data/io_faults.h"
#include "data/owner_records.h"
#include "data/save_result.h"
#include "data/unit_details.h"
#include "data/unit_records.h"
#include "data/vehicles.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

struct Outcome {
  bool ok = false;
  std::string warning;
};

Outcome Of(const SaveResult& result) { return {result.ok, result.warning}; }

// A company writer's bool and warning.
Outcome Of(bool ok, const std::string& warning) { return {ok, warning}; }

ContactRecord Contact(std::string name) {
  ContactRecord contact;
  contact.Name = std::move(name);
  contact.Phone = "555-0101";
  return contact;
}

// The hook makes only folder flushes fail with EIO, so every case shows that a save whose new
// content reached the file still reports success and carries that failure as a warning.
TEST(UnconfirmedSaveTest, EverySaveThatLandedCarriesTheFolderFlushFailure) {
  struct Case {
    const char* name;
    const char* file;  // the file the save changes
    std::string before;
    std::function<Outcome(const DataDir&)> save;
    std::string after;  // empty: only checked to have changed
  };
  // Held by the test and captured by reference, so the income-category and payee cases add to the
  // same lists even though each case gets its own folder.
  HeldLists lists;
  const Case cases[] = {
      {"vehicle saved", "Vehicles.dat", "",
       [](const DataDir& dir) {
         // The six fields are written quoted, comma-separated and in the order given, ending in
         // CRLF, as the expected bytes below show.
         return Of(SaveVehicle(dir, {"Ann", "Ford", "T", "Black", "ABC1", "OH"}));
       },
       "\"Ann\",\"Ford\",\"T\",\"Black\",\"ABC1\",\"OH\"\r\n"},
      {"vehicle removed", "Vehicles.dat", "\"Ann\",\"Ford\",\"T\",\"Black\",\"ABC1\",\"OH\"\r\n",
       [](const DataDir& dir) { return Of(RemoveVehicle(dir, "Ann", "ABC1", nullptr)); }, ""},
      {"phone book entry saved", "Crewlist.dat", "",
       [](const DataDir& dir) {
         // A ContactSaveResult has its own ok and warning, so it is turned into an Outcome by hand
         // rather than through Of.
         const ContactSaveResult saved = SaveContact(dir, kPhoneBookFile, Contact("Bob"));
         return Outcome{saved.ok, saved.warning};
       },
       "\"Bob\",\"\",\"\",\"\",\"\",\"555-0101\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"},
      {"phone book entry deleted", "Crewlist.dat", "\"Bob\"\r\n",
       [](const DataDir& dir) { return Of(DeleteContact(dir, kPhoneBookFile, "Bob")); }, ""},
      {"owner saved", "PropOwn.dat", "",
       [](const DataDir& dir) {
         const OwnerSaveResult saved = SaveOwner(dir, Contact("Cy"));
         return Outcome{saved.ok, saved.warning};
       },
       "\"Cy\",\"\",\"\",\"\",\"\",\"555-0101\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"},
      {"owner deleted", "PropOwn.dat", "\"Cy\"\r\n",
       [](const DataDir& dir) { return Of(DeleteOwner(dir, "Cy")); }, ""},
      {"unit's owner saved", "PropUnit.dat", "",
       [](const DataDir& dir) {
         return Of(SaveUnitOwner(dir, {"A1", "Cy", "5"}));
       },
       "\"A1\",\"Cy\",\"5\"\r\n"},
      {"unit details saved", "UnitDetl.Dat", "",
       [](const DataDir& dir) {
         // Only the unit is set, so the expected content is left empty and the case only checks
         // that the file changed.
         UnitDetailRecord details;
         details.UnitId = "A1";
         return Of(SaveUnitDetails(dir, details));
       },
       ""},
      {"income category added", "IncList.Dat", "",
       [&lists](const DataDir& dir) {
         const AddCategoryResult added = AddCategory(dir, CategoryType::kIncome, "Laundry", lists);
         return Outcome{added.ok, added.warning};
       },
       ""},
      {"payee added", "Payee.Dat", "",
       [&lists](const DataDir& dir) { return Of(AddPayee(dir, "Ace Plumbing", lists)); },
       "\"Ace Plumbing\"\r\n"},
      {"company saved", "Company.Dat", "",
       [](const DataDir& dir) {
         std::string warning;
         // The company writers return a bool and fill a warning string, so they go through the
         // two-argument Of.
         const bool ok = SaveCompanyInfo(dir, {"Acme", "1 Main", "Town", "555"}, nullptr, &warning);
         return Of(ok, warning);
       },
       "\"Acme\"\r\n\"1 Main\"\r\n\"Town\"\r\n\"555\"\r\n"},
      {"empty company file written", "Company.Dat", "\"Acme\"\r\n",
       [](const DataDir& dir) {
         std::string warning;
         // The expected result is four empty CRLF lines in place of the one name that was there.
         const bool ok = WriteEmptyCompanyFile(dir, nullptr, &warning);
         return Of(ok, warning);
       },
       "\r\n\r\n\r\n\r\n"},
      {"first employee appended (the file is made)", "Employ.Dat", "<missing>",
       [](const DataDir& dir) {
         // With "<missing>" as the before text the file is not written first, so this append has
         // to create Employ.Dat; that creation is what makes it flush the folder, unlike the
         // append in the next test.
         std::string warning;
         const bool ok = AppendEmployee(dir, "Dee", nullptr, &warning);
         return Of(ok, warning);
       },
       "\"Dee\"\r\n"},
      {"employees written", "Employ.Dat", "\"Dee\"\r\n\"Eve\"\r\n",
       [](const DataDir& dir) {
         std::string warning;
         // The list is replaced as a whole: two names before, only "Eve" after.
         const bool ok = WriteEmployees(dir, {"Eve"}, nullptr, &warning);
         return Of(ok, warning);
       },
       "\"Eve\"\r\n"},
      {"first former tenant appended (the file is made)", "OldRent.dat", "<missing>",
       [](const DataDir& dir) {
         TenantRecord tenant;
         tenant.UnitId = "A1";
         tenant.RenterName = "Fay";
         return Of(AppendFormerTenant(dir, tenant));
       },
       ""},
  };
  for (const Case& c : cases) {
    testing::TempDataDir tmp;
    const DataDir dir(tmp.Path());
    // The file is written before the hook is set, so setting it up never meets the fault.
    if (c.before != "<missing>") tmp.Write(c.file, c.before);
    SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
      return call == IoCall::kFolderSync ? EIO : 0;
    });
    const Outcome outcome = c.save(dir);
    // The hook is cleared right after the save, so the checks and the next case run without it.
    SetIoFaultHookForTesting(nullptr);
    EXPECT_TRUE(outcome.ok) << c.name;
    // The warning alone is not checked; the message built from it for the window must contain the
    // text of the EIO error.
    EXPECT_NE(UnconfirmedSaveMessage(outcome.warning).find("Input/output error"), std::string::npos)
        << c.name << ": " << outcome.warning;
    // A file that is unchanged would mean the save reported success without writing, so a
    // difference here shows the content landed despite the failed flush.
    EXPECT_NE(tmp.Read(c.file), c.before) << c.name << ": the change did not land";
    if (!c.after.empty()) EXPECT_EQ(tmp.Read(c.file), c.after) << c.name;
  }
}

// A folder that flushes gives no warning, and an append to a file already there does not
// flush the folder at all (the name was on disk before).
TEST(UnconfirmedSaveTest, NoWarningWithoutAFault) {
  testing::TempDataDir tmp;
  const DataDir dir(tmp.Path());
  // Employ.Dat already exists, so the append below adds a line to a name already on disk.
  tmp.Write("Employ.Dat", "\"Dee\"\r\n");
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
    return call == IoCall::kFolderSync ? EIO : 0;
  });
  std::string warning;
  const bool appended = AppendEmployee(dir, "Eve", nullptr, &warning);
  SetIoFaultHookForTesting(nullptr);
  EXPECT_TRUE(appended);
  // The hook still fails every folder flush, so an empty warning shows that this append did not
  // ask for one.
  EXPECT_TRUE(warning.empty()) << warning;
  EXPECT_EQ(tmp.Read("Employ.Dat"), "\"Dee\"\r\n\"Eve\"\r\n");

  // The hook is gone by now, so Vehicles.dat is created with a flush that succeeds, and that gives
  // no warning.
  const SaveResult saved = SaveVehicle(dir, {"Ann", "Ford", "T", "Black", "ABC1", "OH"});
  EXPECT_TRUE(saved.ok);
  EXPECT_TRUE(saved.warning.empty());
}

}  // namespace
}  // namespace tenvora
