#pragma once

class QWidget;

// Names for a screen reader the focusable controls of Window that neither
// carry a name nor have a label bound to them: a control with a hint is
// named by its hint, an inner part (a combo's text editor, a view's
// viewport) by the control it belongs to, a page by its tab, an input by the
// label beside it (left of it on its row, or just above it); the window's
// page controls, tab bars, lists, memos and scroll boxes by the window's
// caption. TFormML runs it after every show, also after a failed FormShow.
void NameControlsForScreenReaders(QWidget* Window);
