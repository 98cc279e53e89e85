/*
 * Sums debits and credits, either by walking a dataset or through SUM queries, and returns the
 * balance as a number or as Turkish-formatted text. The dataset sums share one course: DatasetWalk
 * guards the position, the DeletingItems flag may end the call early, then sumFields adds up the
 * rows. DeleteDetails raises that flag, so sums asked for during a cascade do not walk records
 * that are being removed. The SQL sums all use the data module's q5, one query at a time. Amount
 * entry and document numbers stand apart from this.
 */
#include "core/helpers/Accounting.h"

#include "core/data/Connections.h"
#include "core/data/DDSetCounter.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/messages/MessageDialogs.h"
#include "core/windows/FormClasses.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/NumberText.h"

#include <QDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <cmath>

namespace {

bool deletingItems()
{
    return FSDM && FSDM->DeletingItems;
}

// Opens the dataset for the walk and puts it back as it was afterwards.
class DatasetWalk
{
public:
    explicit DatasetWalk(db::Dataset& DataSet) : FDataSet(DataSet), FWasOpen(DataSet.isActive())
    {
        if (!FWasOpen) FDataSet.open();
        // The bookmark needs an open dataset, so it is taken after open(). Controls are switched
        // off last; if open() throws, there is nothing to switch back on.
        FBookmark = FDataSet.bookmark();
        FDataSet.disableControls();
    }
    ~DatasetWalk()
    {
        // The old record is restored while the controls are still off, so the jump does not show.
        // A bookmark whose record has gone is skipped.
        if (FBookmark && FDataSet.bookmarkValid(FBookmark)) FDataSet.gotoBookmark(FBookmark);
        FDataSet.enableControls();
        if (!FWasOpen) FDataSet.close();
    }
    // A copy would restore the dataset and enable its controls a second time.
    DatasetWalk(const DatasetWalk&) = delete;
    DatasetWalk& operator=(const DatasetWalk&) = delete;

private:
    db::Dataset& FDataSet;
    bool FWasOpen;
    db::Bookmark FBookmark = 0;
};

struct DebitCredit
{
    double Debit = 0;
    double Credit = 0;
    double Balance() const { return Debit - Credit; }
};

// Sums of the two fields over every record; SkipDebit leaves a row's debit out.
template <class SkipDebit>
DebitCredit sumFields(db::Dataset& DataSet, const QString& BField, const QString& AField, SkipDebit skipDebit)
{
    DebitCredit sums;
    for (DataSet.first(); !DataSet.eof(); DataSet.next()) {
        // An empty field name adds nothing, which is how callers leave out the credit side.
        if (!BField.isEmpty() && !skipDebit(DataSet)) sums.Debit += DataSet.fieldByName(BField).asFloat();
        if (!AField.isEmpty()) sums.Credit += DataSet.fieldByName(AField).asFloat();
    }
    return sums;
}

DebitCredit plainSums(db::Dataset& DataSet, const QString& BField, const QString& AField)
{
    return sumFields(DataSet, BField, AField, [](db::Dataset&) { return false; });
}

QString currencyText(double Amount)
{
    return text::format(QStringLiteral("%.2m"), {Amount}, text::FormatSettings::turkish());
}

QString numberText(double Amount, int Decimals)
{
    // The "*" takes the number of decimals from the argument list, so Decimals must stand before
    // Amount.
    return text::format(QStringLiteral("%.*n"), {Decimals, Amount}, text::FormatSettings::turkish());
}

double sumOnQ5(const QString& TableName, const QString& Field, const QString& WhereStr)
{
    // No field means no query and a sum of 0; this makes AlacakField optional.
    if (Field.isEmpty()) return 0;
    // WhereStr follows the table name as it is, so it must contain the word WHERE itself.
    OpenSQLOnQ5(QStringLiteral("SELECT SUM(") + Field + QStringLiteral(") AS TUTAR FROM ") + TableName +
                QLatin1Char(' ') + WhereStr);
    db::Dataset& q5 = *FSDM->q5;
    const double sum = q5.isActive() && !q5.isEmpty() ? q5.fieldByName(QStringLiteral("TUTAR")).asFloat() : 0;
    // The sum is read before q5 is closed, and closing leaves q5 free for the next query.
    q5.close();
    return sum;
}

// Positive means more debit (B), negative more credit (A). The caller supplies the zero mark
// because the two users show zero differently.
QString balanceMark(double Amount, const QString& ZeroMark)
{
    if (Amount > 0) return QStringLiteral(" (B)");
    if (Amount < 0) return QStringLiteral(" (A)");
    return ZeroMark;
}

} // namespace

double BakiyeHesapla(db::Dataset& DataSet, const QString& BField, const QString& AField)
{
    DatasetWalk walk(DataSet);
    if (deletingItems()) return 0;
    return plainSums(DataSet, BField, AField).Balance();
}

double BorcHesapla(db::Dataset& DataSet, const QString& Borc, const QString& Alacak)
{
    DatasetWalk walk(DataSet);
    if (deletingItems()) return 0;
    return sumFields(DataSet, Borc, Alacak,
                     [](db::Dataset& d) {
                         // Without a "DeptTur" field no row is skipped. Rows of debit 100, credit
                         // 30, kind "A" and debit 50, credit 0, another kind, give 50 - 30 = 20.
                         const db::Field* kind = d.findField(QStringLiteral("DeptTur"));
                         return kind && kind->asString() == QLatin1String("A");
                     })
        .Balance();
}

void BABHesapla(db::Dataset& DataSet, const QString& BField, QString& Result, const QString& AField)
{
    DatasetWalk walk(DataSet);
    // During a cascade Result keeps whatever the caller passed in.
    if (deletingItems()) return;
    const DebitCredit sums = plainSums(DataSet, BField, AField);
    Result = QStringLiteral("Borç :") + currencyText(sums.Debit) + QStringLiteral("  Alacak :") +
             currencyText(sums.Credit) + QStringLiteral("  Bakiye :") + currencyText(sums.Balance());
}

void BorcHesapla2(db::Dataset& DataSet, const QString& BField, QString& Result, const QString& AField)
{
    DatasetWalk walk(DataSet);
    if (deletingItems()) return;
    Result = QStringLiteral("Bakiye : ") + currencyText(plainSums(DataSet, BField, AField).Balance());
}

double SQLBakiyeHesapla(const QString& TableName, const QString& BorcField, const QString& WhereStr,
                        const QString& AlacakField)
{
    // Both sums go through q5, so the debit is stored before the second query replaces it.
    const double debit = sumOnQ5(TableName, BorcField, WhereStr);
    return debit - sumOnQ5(TableName, AlacakField, WhereStr);
}

void SQLBakiyeHesaplaBA(const QString& TableName, const QString& BorcField, QString& Result,
                        const QString& WhereStr, const QString& AlacakField)
{
    const double balance = SQLBakiyeHesapla(TableName, BorcField, WhereStr, AlacakField);
    // The mark carries the sign, so the number is shown without one: -12.5 gives "12,50 (A)".
    Result = numberText(std::fabs(balance), 2) + balanceMark(balance, QStringLiteral(" "));
}

void FormatBalanceBA(int Decimals, QString& Result, double Amount)
{
    // The mark follows the value shown: a rest below the last decimal is "0,00 (-)".
    const double shown = std::round(Amount * std::pow(10.0, std::max(0, Decimals)));
    // With 2 decimals, -0.004 scales to -0.4 and rounds to zero, giving "0,00 (-)"; -0.006 rounds
    // to -1 and gives "0,01 (A)".
    Result = numberText(shown == 0 ? 0.0 : std::fabs(Amount), Decimals) +
             balanceMark(shown, QStringLiteral(" (-)"));
}

bool DetailVar(db::Dataset& DTable)
{
    const bool wasOpen = DTable.isActive();
    if (!wasOpen) DTable.open();
    bool result = true;
    if (DTable.masterSource())
        result = !DTable.isEmpty();
    else
        ShowMsg(QStringLiteral("Master Source Yok, Detail Varmi Kontrol Edilemedi"));
    if (!wasOpen) DTable.close();
    return result;
}

void DeleteDetails(db::Dataset& DTable)
{
    // Raised before the dataset is opened, so calculations set off by the opening are skipped too.
    if (FSDM) FSDM->DeletingItems = true;
    // Cleared however the cascade ends.
    const auto deleting = qScopeGuard([] {
        if (FSDM) FSDM->DeletingItems = false;
    });
    const bool wasOpen = DTable.isActive();
    if (!wasOpen) DTable.open();
    if (DTable.masterSource()) {
        // Deleting moves the cursor, so each round returns to the first record and tests for
        // emptiness, not for the end. The loop stops only when no row is left, so deleteRecord
        // must remove one or throw.
        for (DTable.first(); !DTable.isEmpty(); DTable.first())
            DTable.deleteRecord();
    } else {
        ShowMsg(QStringLiteral("Master Source Yok, Detail Silinemez"));
    }
    if (!wasOpen) DTable.close();
}

void DeleteDetailsSQL(db::Dataset& DTable, const QString&)
{
    DeleteDetails(DTable);
}

double GirilenRakamiGetir(const QString&)
{
    const QString className = QStringLiteral("TFRakamGir");
    QWidget* form = CreateRegisteredForm(className);
    double amount = 0;
    auto* dialog = qobject_cast<QDialog*>(form);
    // A form that is no dialog, a cancelled entry and a text that is no number all give 0.
    if (dialog && dialog->exec() == QDialog::Accepted) {
        if (auto* edit = form->findChild<QLineEdit*>(QStringLiteral("edtTutar")))
            amount = text::numberFromText(edit->text()).value_or(0);
    }
    DestroyForm(form);
    return amount;
}

qint64 NextCounterValue(const QString& TableName, db::Connection* Connection)
{
    // Delphi counts days from 30 December 1899, with the time as fraction: noon on 1 January 2024
    // is 45292.5, which gives 45292.
    const qint64 fallback = qint64(std::floor(text::toDelphiDateTime(QDateTime::currentDateTime())));
    try {
        return TakeDocumentCounter(ConnectionOrMain(Connection), TableName);
    } catch (const db::DbError& e) {
        // Only database errors are reported and answered with the day number; other exceptions go
        // on to the caller.
        ReportSQLError(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(") +
                       e.text() + QLatin1Char(')'));
    }
    return fallback;
}
