/*
 * Asks before a delete and turns a refused one into a message naming the table that still holds
 * related rows. ReferencingTableOfDeleteError recognises such errors and gives nothing for others.
 * RaiseDeleteError uses that answer to choose between the message and the original error.
 */
#include "forms/list/RecordDelete.h"

#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/DbError.h"
#include "platform/stop/UserError.h"

#include <stdexcept>

namespace {

const QLatin1String OldReferenceText("DELETE statement conflicted with COLUMN REFERENCE constraint");

// For "..., table 'STOK', column 'ID'" the result is STOK; if either mark is missing it is empty.
QString betweenTableAndColumn(const QString& Message)
{
    const QLatin1String tableMark(", table '");
    const qsizetype start = Message.indexOf(tableMark);
    if (start < 0) return {};
    const qsizetype from = start + tableMark.size();
    const qsizetype end = Message.indexOf(QLatin1String("', column '"), from);
    return end < 0 ? QString() : Message.mid(from, end - from);
}

} // namespace

bool ConfirmDeleteSelected(int Count)
{
    return AskYesNo(QString::number(Count) + QLatin1Char(' ') +
                    Translate(QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? ")));
}

std::optional<QString> ReferencingTableOfDeleteError(const std::exception& Error)
{
    const auto* error = dynamic_cast<const db::DbError*>(&Error);
    const QString message = error ? error->text() : QString::fromUtf8(Error.what());
    // Tested before the error's kind, so with this text the table comes from the message.
    if (SQLServerMode && message.contains(OldReferenceText)) return betweenTableAndColumn(message);
    if (error && error->kind() == db::DbErrorKind::ForeignKey) return error->tableName();
    return std::nullopt;
}

void RaiseDeleteError(const std::exception& Error)
{
    const std::optional<QString> table = ReferencingTableOfDeleteError(Error);
    // Raises the exception being handled with its own type; outside a catch block this would end
    // the program.
    if (!table) throw;
    throw stop::UserError(
        Translate(QStringLiteral(
                      "Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: %s"))
            .replace(QLatin1String("%s"), *table));
}
