#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/money.h"
#include "data/data_dir.h"
#include "data/record_file.h"
#include "data/register.h"
#include "data/unit_records.h"
#include "support/temp_data_dir.h"
#include "surface/document.h"

namespace tenvora::testing {

// One transaction of a small register written for a report test.
struct Txn {
  std::string payee;
  std::string type;
  std::string date;
  int64_t cents = 0;
  std::string memo;
  std::string category;
  std::string unit;
  bool voided = false;
};

// Writes a register from its stored bytes: Rent.Dat, UnitLink.Dat, and Rent.IDX counting the
// records of Rent.Dat.
inline void WriteRegisterFiles(const TempDataDir& dir, const std::string& rent,
                               const std::string& links) {
  dir.Write("Rent.Dat", rent);
  dir.Write("UnitLink.Dat", links);
  dir.Write("Rent.IDX", std::to_string(rent.size() / kTransactionRecordSize) + "\r\n");
}

// Writes Rent.Dat, UnitLink.Dat and Rent.IDX for `txns`, numbered from 1.
inline void WriteRegister(const TempDataDir& dir, const std::vector<Txn>& txns) {
  std::string rent;
  std::string links;
  for (const Txn& t : txns) {
    TransactionRecord record{t.payee, t.type,    t.date, Money::FromCents(t.cents),
                             t.memo,  t.category};
    if (t.voided) record = VoidedRecord(record);
    rent += EncodeTransactionRecord(record);
    links += EncodeUnitLinkRecord(t.unit);
  }
  WriteRegisterFiles(dir, rent, links);
}

inline void WriteUnits(const TempDataDir& dir, const std::vector<std::string>& ids) {
  std::string bytes;
  for (const std::string& id : ids) {
    UnitRecord unit;
    unit.UnitId = id;
    unit.StreetAddress = "1 Main St";
    bytes += EncodeRecord(unit.ToRecord());
  }
  dir.Write("RentUnit.Dat", bytes);
}

// The texts of a page, in order.
inline std::vector<std::string> PageTexts(const Page& page) {
  std::vector<std::string> texts;
  for (const TextRun& run : page.texts) texts.push_back(run.text);
  return texts;
}

// The first run on any page whose text is `text`; null when none.
inline const TextRun* FindRun(const Document& document, const std::string& text,
                              int* page_index = nullptr) {
  for (std::size_t p = 0; p < document.pages.size(); ++p) {
    for (const TextRun& run : document.pages[p].texts) {
      if (run.text == text) {
        if (page_index) *page_index = static_cast<int>(p);
        return &run;
      }
    }
  }
  return nullptr;
}

// The runs of one y on a page, left to right, as "x:text".
inline std::vector<std::string> RowAt(const Page& page, int y) {
  std::vector<std::string> row;
  for (const TextRun& run : page.texts) {
    if (run.y == y) row.push_back(std::to_string(run.x) + ":" + run.text);
  }
  return row;
}

}  // namespace tenvora::testing
