#pragma once

#include <QString>

class QLabel;
class QTimer;

// Shows a balloon hint at screen point (X, Y) with a bold caption over the
// hint text, at most MaxWidth wide, for Seconds seconds. X = -1 stands for the
// main window's width - 220, Y = -1 for its height - 100.
void ShowBalloonHint(int X, int Y, const QString& Caption, int MaxWidth, int Seconds, const QString& Hint);
// The hint timer's handler: hides the balloon and stops the timer.
void HintTimerTimer();

// The balloon window and its timer (created on first use).
QLabel* BalloonHintWindow();
QTimer* HintTimer();
