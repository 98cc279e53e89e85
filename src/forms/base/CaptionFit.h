#pragma once

class QWidget;

// The geometry rule of every window: the geometry the window was built with
// is where it starts; a button, label, radio or check item whose text (after
// translation) does not fit grows, pushes the controls to its right along,
// and its panels and the window grow with it. Pictures drawn to their
// control's size keep their aspect ratio. Nothing shrinks, so a window whose
// texts fit keeps its positions and sizes. TFormML runs it after every
// FormShow; it may run again whenever texts change.
void FitControlsToText(QWidget* Window);
