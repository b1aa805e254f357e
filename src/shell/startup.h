#pragma once

#include <memory>

namespace tenvora {

class AppContext;
class MainFrm;

// The program's start: every missing data file is created; the main window is created
// hidden (its load reads the company information); the title window is shown for six
// seconds, or, when the user turned the title off, the loading window for two; then the
// main window is shown. Waits go through the context's clock. Before all that the data folder
// is locked for this run; when another copy of the program holds it, the user is told so and
// no window is made (nullptr).
std::unique_ptr<MainFrm> RunStartup(AppContext& context);

}  // namespace tenvora
