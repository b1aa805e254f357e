#pragma once

class QWidget;

namespace tenvora {

// 15 twips to a pixel at 96 dots per inch.
constexpr int TwipsToPixels(int twips) { return (twips + 7) / 15; }

// Gives `window` the main window's position and size (top, left, height, width).
void PlaceOverMainWindow(QWidget* window, const QWidget* main_window);

// Centres `window` on its screen unless it is minimised or maximised.
void CentreOnScreen(QWidget* window);

}  // namespace tenvora
