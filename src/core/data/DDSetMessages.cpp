// Messages of the suite's dataset: the old message dictionary LANGSENT /
// LANGSENTD and the diagnostic dump of invalid field values.
#include "core/data/DDSet.h"
#include "core/data/KorvanaDB.h"
#include "core/windows/FormClasses.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/NumberText.h"
#include "platform/text/TurkishText.h"

#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

const QString InvalidDataBanner =
    QStringLiteral("çok adımlı işlem hatalar üretti. Her bir durum değerini denetleyin");

// The id of a message in LANGSENT, added when it is not there.
QVariant MessageId(db::Connection& Connection, const QString& Text)
{
    const QString find = QStringLiteral("SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT=?");
    db::ResultSet found = Connection.query(find, {Text});
    if (found.rows.empty()) {
        Connection.execute(
            QStringLiteral("INSERT INTO LANGSENT (FORMNAME,COMPNAME,LANGSENT) VALUES ('','',?)"), {Text});
        found = Connection.query(find, {Text});
    }
    return found.rows.empty() ? QVariant() : found.rows[0][0];
}

// The translation of a message id, added as the upper-cased text when missing
// so that the translator finds an entry to fill.
QString Translation(db::Connection& Connection, const QVariant& Id, const QString& Language,
                    const QString& Text)
{
    const QString find =
        QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE LANGCODE=? AND LANGSENTID=?");
    const db::ResultSet found = Connection.query(find, {Language, Id});
    if (!found.rows.empty()) return found.rows[0][0].toString();
    Connection.execute(
        QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION) VALUES (?,?,?)"),
        {Id, Language, Text});
    return Text;
}

bool ReadsAs(const QVariant& Value, bool Integer)
{
    if (Value.isNull()) return true;
    const QString text = Value.toString().trimmed();
    bool ok = false;
    if (Integer) {
        text.toLongLong(&ok);
        return ok;
    }
    return text::numberFromText(text).has_value();
}

// The diagnostic line of a field whose value does not fit it; empty when it fits.
QString InvalidValueLine(const db::Field& Field)
{
    // A password is never shown, not even in a diagnostic.
    const QString value = IsSecretLogField(Field.name()) ? QStringLiteral("***") : Field.asString();
    const QString head = QStringLiteral("%1 (%2) size(%3) : %4")
                             .arg(Field.name(), FieldTypeName(Field.kind()))
                             .arg(Field.size())
                             .arg(value);
    if (db::isFloatKind(Field.kind()) && !ReadsAs(Field.value(), false)) return head;
    if (db::isIntegerKind(Field.kind()) && !ReadsAs(Field.value(), true)) return head;
    const int excess = Field.asString().length() - Field.size();
    if (Field.kind() == db::FieldKind::String && Field.size() > 0 && excess > 0)
        return head + QStringLiteral(" - %1 karakter fazla girilmiş").arg(excess);
    return {};
}

void AppendLine(QWidget* Memo, const QString& Line)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(Memo))
        plain->appendPlainText(Line);
    else if (auto* rich = qobject_cast<QTextEdit*>(Memo))
        rich->append(Line);
}

} // namespace

QString TDDSet::DDSetExcStr(const QString& Msg)
{
    const TKorvanaDB* korvana = KorvanaConnection();
    if (!korvana || korvana->eUserLang.isEmpty() ||
        korvana->eUserLang.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0)
        return Msg;
    const QString text = text::turkishUpper(Msg);
    try {
        const QVariant id = MessageId(*connection(), text);
        if (id.isNull()) return Msg;
        return Translation(*connection(), id, korvana->eUserLang, text);
    } catch (const db::DbError&) {
        // Without the dictionary the message is shown as it is.
        return Msg;
    }
}

void TDDSet::CheckForInvalidData()
{
    QWidget* main = ApplicationMainForm();
    QWidget* memo = main ? main->findChild<QWidget*>(QStringLiteral("mmoSQL")) : nullptr;
    if (!memo || !isActive()) return;
    AppendLine(memo, InvalidDataBanner + QStringLiteral(" /*"));
    for (int i = 0; i < fieldCount(); ++i) {
        const QString line = InvalidValueLine(field(i));
        if (!line.isEmpty()) AppendLine(memo, line);
    }
    AppendLine(memo, InvalidDataBanner + QStringLiteral(" */"));
}
