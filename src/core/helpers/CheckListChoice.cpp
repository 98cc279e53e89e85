/*
 * Turns rows of text into a check list and the operator's ticks back into a comma-delimited code
 * string. ChooseFromCheckList reads the texts from a query and hands them to ChooseCodesFromList,
 * which ticks, shows and collects them. The format written by CodeListOf is the one IsCodeListed
 * searches, so the two must change together.
 */
#include "core/helpers/CheckListChoice.h"

#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/windows/FormClasses.h"

#include <QDialog>
#include <QListWidget>

QString CheckListCode(const QString& Item)
{
    const qsizetype blank = Item.indexOf(QLatin1Char(' '));
    return blank < 0 ? Item : Item.left(blank);
}

bool IsCodeListed(const QString& Item, const QString& CodeList)
{
    // The commas on both sides force whole-code matches: "A North" looks for ",A,", which ",AB,C,"
    // does not contain.
    return CodeList.contains(QLatin1Char(',') + CheckListCode(Item) + QLatin1Char(','));
}

QString CodeListOf(const QStringList& Codes)
{
    if (Codes.isEmpty()) return {};
    return QLatin1Char(',') + Codes.join(QLatin1Char(',')) + QLatin1Char(',');
}

void ChooseCodesFromList(const QStringList& Items, const QString& Current, QString& Result)
{
    // Set first, so a missing form, a missing list or a cancelled dialog leaves the old choice
    // standing.
    Result = Current;
    QWidget* form = CreateFormOfClass(QStringLiteral("TFLCSecim"));
    if (!form) return;
    auto* dialog = qobject_cast<QDialog*>(form);
    auto* list = form->findChild<QListWidget*>(QStringLiteral("CLB"));
    if (dialog && list) {
        for (const QString& text : Items) {
            auto* item = new QListWidgetItem(text, list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(IsCodeListed(text, Current) ? Qt::Checked : Qt::Unchecked);
        }
        if (dialog->exec() == QDialog::Accepted) {
            QStringList codes;
            for (int i = 0; i < list->count(); ++i) {
                if (list->item(i)->checkState() == Qt::Checked) codes << CheckListCode(list->item(i)->text());
            }
            Result = CodeListOf(codes);
        }
    }
    DestroyForm(form);
}

void ChooseFromCheckList(const QString& SQL, const QString& Current, QString& Result)
{
    RunSQL(SQL);
    // Rows are copied out of the shared dataset before the modal dialog runs.
    QStringList items;
    db::Dataset& q = *FSDM->q;
    for (q.first(); !q.eof(); q.next())
        items << q.value(0).toString();
    ChooseCodesFromList(items, Current, Result);
}
