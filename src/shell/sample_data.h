#pragma once

#include <filesystem>

#include "common/date.h"
#include "data/save_result.h"

namespace tenvora {

// The sample data folder for a first look at the program: a landlord's company, three
// owners, twelve units in four buildings, eleven tenants whose leases end at various times
// (one already past, one within 30, 60 and 90 days each), a vacant unit, two former tenants
// and a year of the register up to `today` (rents, a late fee, laundry income, expenses,
// security deposits received and refunded, one voided duplicate), and three recurring
// transactions (mortgage, insurance, laundry income) with this month's mortgage due. Every date is counted
// from `today`, so the sample looks current whenever it is made.
//
// The folder must be new: it is created when missing, and a folder that holds anything (or
// a file of that name) is refused without being touched. The files are written through the
// data layer's own writers, as the program's windows write them.
SaveResult MakeSampleFolder(const std::filesystem::path& folder, Date today);

// Where a sample goes when none is named: "Tenvora Sample" in `parent`, else "Tenvora Sample
// 2", "Tenvora Sample 3"... the first name not in use.
std::filesystem::path NewSampleFolderPath(const std::filesystem::path& parent);

}  // namespace tenvora
