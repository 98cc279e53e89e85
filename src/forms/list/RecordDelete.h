#pragma once

#include <QString>
#include <exception>
#include <optional>

// The delete question of the list forms: Count + " " + the translated
// "Adet Seçili Kayıt Silinecektir. Emin misiniz ? " (yes/no).
bool ConfirmDeleteSelected(int Count);

// The table whose rows still refer to a record that could not be deleted:
// from a foreign-key error, or from SQL Server's older text "DELETE statement
// conflicted with COLUMN REFERENCE constraint ... table '<T>', column ...".
// Nothing for any other error; empty when the error does not name the table.
std::optional<QString> ReferencingTableOfDeleteError(const std::exception& Error);

// Raises the translated "Silinen kayıtla ilişkili kayıtlar olduğu için kayıt
// silinemiyor! İlişkili tablo: %s" for a foreign-key error; any other error
// is raised again unchanged. Call from inside a catch block.
[[noreturn]] void RaiseDeleteError(const std::exception& Error);
