#pragma once

#include <QString>

class QLabel;
class QWidget;

// The status bar of the main windows: the component "SB" of the application's
// windows "FMain" and "FMainS". Its panels are its QLabel children in creation
// order: panel 0 carries free text, panel 1 the login line.

// The panel PanelIndex of a status bar, or nullptr.
QLabel* StatusPanel(QWidget* StatusBar, int PanelIndex);

// Sets panel PanelIndex on both main windows; panel 0 is cleared instead in a
// non-Turkish user interface. A missing window, bar or panel is ignored.
void SetStatusText(const QString& Text, int PanelIndex);
