#pragma once

#include <memory>

namespace tenvora {

class AppContext;
class MainFrm;

// The program's start: every missing data file is created; the main window is created
// hidden (its load reads the company information); the title window is shown for six
// seconds, or, when the user turned the title off, the loading window for two; then the
// main window is shown. Waits go through the context's clock.
std::unique_ptr<MainFrm> RunStartup(AppContext& context);

}  // namespace tenvora
