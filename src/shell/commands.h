#pragma once

namespace tenvora {

class AppContext;
class MainFrm;

// Connects the main window's buttons and menu items to the windows and reports built in the
// other libraries. The main window itself only knows its own commands (setup, About, Show
// Title, Exit); everything else is wired here, in one place.
void ConnectCommands(MainFrm& main_window, AppContext& context);

}  // namespace tenvora
