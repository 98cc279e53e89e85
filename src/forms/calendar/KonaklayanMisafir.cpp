/*
 * Lists guests from one table and hands the chosen one to an open reservation editor. The
 * GuestFields table drives both the query's columns and field definitions, set in the constructor,
 * and the labels, visibility and read-only state, set after each opening. Choosing a row passes
 * its name and room to the editor and closes the list.
 */
#include "forms/calendar/KonaklayanMisafir.h"

#include "core/data/DDSet.h"
#include "forms/calendar/YerRezervasyonEdit.h"

#include <QAction>

namespace {

struct GuestField
{
    const char* Name;
    db::ColumnType Type;
    const char* Label;
    int Size;
    bool Visible;
    bool ReadOnly;
};

const GuestField GuestFields[] = {
#define GUEST_FIELD(Name, Type, Label, Size, Visible, ReadOnly)                                              \
    {#Name, db::ColumnType::Type, Label, Size, Visible, ReadOnly},
#include "forms/calendar/KonaklayanMisafirFields.def"
};

} // namespace

TFKONAKLAYANMISAFIR::TFKONAKLAYANMISAFIR(QWidget* Owner) : TFStdDev(Owner)
{
    setObjectName(QStringLiteral("FKONAKLAYANMISAFIR"));
    setWindowTitle(QStringLiteral("Konaklayan Misafir Listesi"));
    tDBG->eTableName = QStringLiteral("QFO4_REZKISI");
    tDBG->eFilter = QStringLiteral("DURUM='I'");
    tDBG->eOrder = QStringLiteral("ODANO");
    // An empty set allows no kind of update, so the list is for reading only.
    tDBG->eAllowedUpdateKinds = {};
    QStringList columns;
    for (const GuestField& field : GuestFields) {
        TDDFieldDef def;
        def.Name = QLatin1String(field.Name);
        def.Type = field.Type;
        def.Size = field.Size;
        tDBG->FieldDefs.append(def);
        columns << QLatin1String(field.Name);
    }
    tDBG->eColumns = columns.join(QLatin1Char(','));
    // Display settings belong to the dataset's field objects, so they are applied once it is open.
    tDBG->events.afterOpen += [this](db::Dataset& DataSet) { ApplyFieldSettings(DataSet); };
    for (QAction* hidden : {AEkle, AYenile, ASil, AGor})
        hidden->setVisible(false);
}

void TFKONAKLAYANMISAFIR::ApplyFieldSettings(db::Dataset& DataSet)
{
    for (const GuestField& settings : GuestFields) {
        db::Field* field = DataSet.findField(QLatin1String(settings.Name));
        if (!field) continue;
        // An empty label in the table leaves the field's own display label as it is.
        if (*settings.Label) field->setDisplayLabel(QString::fromUtf8(settings.Label));
        field->setVisible(settings.Visible);
        field->setReadOnly(settings.ReadOnly);
    }
}

// Without a reservation editor the base class's choose action runs. With an editor but a closed or
// empty list nothing happens, and the window stays open.
void TFKONAKLAYANMISAFIR::ASecExecute()
{
    TFYerRezervasyonEdit* editor = FYerRezervasyonEdit;
    if (!editor || !tDBG->isActive() || tDBG->isEmpty()) {
        if (!editor) TFStdDev::ASecExecute();
        return;
    }
    editor->TakeGuest(tDBG->fieldByName(QStringLiteral("ADI")).asString(),
                      tDBG->fieldByName(QStringLiteral("ODANO")).asString());
    close();
}
