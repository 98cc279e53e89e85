#pragma once

class QWidget;

// Names for a screen reader the focusable controls of Window that neither
// carry a name nor have a label bound to them: a control with a hint is
// named by its hint; the window's page controls and lists by the
// window's caption. TFormML runs it after every FormShow.
void NameControlsForScreenReaders(QWidget* Window);
