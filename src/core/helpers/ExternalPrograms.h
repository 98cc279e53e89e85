#pragma once

#include <QString>
#include <QStringList>

// The text editor and the calculator that RunNotepad and RunCalculator start:
// the program named in this computer's CONFIG Sistem/"Metin Editörü Programı"
// or Sistem/"Hesap Makinesi Programı", else the first editor or calculator of
// the desktop found on the path.
QString NotepadProgram();
QString CalculatorProgram();

// Starts Program with Arguments without waiting and without a shell; shows an
// error message and returns false when it cannot be started.
bool StartProgram(const QString& Program, const QStringList& Arguments);

// Opens FileName in the text editor.
void RunNotepad(const QString& FileName);
void RunCalculator();
