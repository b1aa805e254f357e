#pragma once

#include <string>

namespace tenvora {

class AppContext;

// The blank residential rental application that prospective tenants fill in by hand (the main
// window's "&File" > "&Print" > "&Application"). It holds no data of the program, so it is the
// same text every time; Final Edit prints it below the company letterhead.
std::string ComposeRentalApplication();
inline constexpr const char* kRentalApplicationTitle = "Rental Application";

// The main window's "&File" > "&Print" > "&Application": shows the form in Final Edit.
void ShowRentalApplication(AppContext& context);

}  // namespace tenvora
