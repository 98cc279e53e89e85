#pragma once

#include <QString>

// The screen cursor while a long job runs.
void HourglassOn();
// Back to the arrow cursor; closes the please-wait window (one caller).
void HourglassOff();

// The hourglass for the life of a scope, also when it is left by an exception.
class HourglassScope
{
public:
    HourglassScope() { HourglassOn(); }
    ~HourglassScope() { HourglassOff(); }
    HourglassScope(const HourglassScope&) = delete;
    HourglassScope& operator=(const HourglassScope&) = delete;
};

// The SQL-wait cursor for the life of a scope, the arrow afterwards; nothing
// without a GUI application.
class SqlWaitCursor
{
public:
    SqlWaitCursor();
    ~SqlWaitCursor();
    SqlWaitCursor(const SqlWaitCursor&) = delete;
    SqlWaitCursor& operator=(const SqlWaitCursor&) = delete;

private:
    bool m_active;
};

// The second please-wait window, the application's window "FBekle" (class
// TFBekle of the forms layer, created by class name). None of these three
// ever throws.
// Creates the window when missing, shows it with the translated text.
void ShowWaitForm(const QString& Text);
// Sets the text (untranslated) when the window exists.
void UpdateWaitForm(const QString& Text);
// Frees the window when it exists, then HourglassOff.
void HideWaitForm();
