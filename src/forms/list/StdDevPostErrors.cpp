// The post-error event of the standard list form's list dataset.
#include "forms/list/StdDev.h"

#include "core/data/Connections.h"
#include "core/data/DDSet.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "platform/db/DbError.h"

namespace {

const QLatin1String MissingValueText(" must have a value");

bool isKeyViolation(const db::DbError& Error)
{
    return Error.kind() == db::DbErrorKind::PrimaryKey ||
           Error.text().toUpper().contains(QLatin1String("PRIMARY KEY"));
}

// An integer first field named "...ID" takes its ids from the counter.
bool hasCounterKey(const db::Dataset& DataSet)
{
    if (DataSet.fieldCount() == 0) return false;
    const db::Field& first = DataSet.field(0);
    const QString upper = first.name().toUpper();
    const qsizetype id = upper.indexOf(QLatin1String("ID"));
    if (id < 0 || id != upper.size() - 2) return false;
    return db::isIntegerKind(first.kind()) && first.kind() != db::FieldKind::AutoInc;
}

void showError(const QString& Text)
{
    PresentMessage(TMessageRequest(TMessageDialogKind::Error, Text));
}

// "Field 'ADI' must have a value" names the field from its 6th character on.
QString missingFieldName(const QString& Message)
{
    const qsizetype end = Message.indexOf(MissingValueText);
    return Message.mid(5, end - 5).trimmed();
}

} // namespace

// A deletion's error goes on to the delete action. A key violation of a
// counter-numbered table may repair the counter and take a new id; every
// post error leaves the record in edit for another try.
db::PostErrorAction TFStdDev::tDBGPostError(db::Dataset& DataSet, const db::DbError& Error)
{
    if (!DataSet.isEditing()) return db::PostErrorAction::Fail;
    const QString message = Error.text();
    if (isKeyViolation(Error) && hasCounterKey(DataSet) &&
        Confirm(QStringLiteral("Sayaç Otomatik Düzeltilsin mi ?"))) {
        auto& list = static_cast<TDDSet&>(DataSet);
        RunSQL(QStringLiteral("DELETE FROM SAYACLAR WHERE [TABLENAME] = ") + QuotedSQL(list.TableNameFind()),
               MainConnection());
        list.field(0).setValue(list.SayacBul());
        ShowMsg(Translate(message + QStringLiteral(" Hatası Düzeltildi")));
    } else if (message.contains(MissingValueText)) {
        ShowMsg(Translate(missingFieldName(message)) + QStringLiteral(" alanını doldurmak zorundasınız!"));
    } else {
        showError(Translate(message));
    }
    return db::PostErrorAction::Abort;
}
