/*
 * Builds a first SELECT statement in a modal dialog and hands its text back to the caller.
 * ShowWizard fills the table box, and a change of that box reloads the field list, the chosen
 * fields and the sort boxes. Ticks in lstFields feed lstVisibleFlds, whose order becomes the
 * column order, and BuildSelectSql reads the widgets directly, so the choice is kept nowhere else.
 * FFilling is set while code changes the check list, because the same itemChanged signal also
 * reports the user's ticks. UpdateActions follows a change of the chosen fields, since the three
 * move and remove actions depend on row, count and ticks.
 */
#include "reporting/tool/ui/ReportingTableWizard.h"

#include "platform/db/Connection.h"
#include "platform/db/backends/ResultSet.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/ui/GuardedHandler.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Line break of the built SQL: a lone carriage return, so code that splits the text on "\n" sees
// one single line.
const QString CR = QStringLiteral("\r");

bool isPlainIdentifier(const QString& Name)
{
    // front() needs a non-empty string, so the empty test comes first. "2024_SATIS" fails here on
    // its digit, "SATIS_2024" passes.
    if (Name.isEmpty() || Name.front().isDigit()) return false;
    // The letter test works on Unicode, so "Ş" counts as plain; a blank, a dot or a hyphen does
    // not, and SqlName then brackets the name.
    for (QChar C : Name)
        if (!C.isLetterOrNumber() && C != QLatin1Char('_')) return false;
    return true;
}

bool isReservedWord(const QString& Name)
{
    // Built once, on the first call, and reused by later calls.
    static const QSet<QString> Words = [] {
        QSet<QString> Set;
        for (const char* Word :
             {"ADD",      "ALL",     "ALTER",     "AND",        "ANY",        "AS",          "ASC",
              "BACKUP",   "BEGIN",   "BETWEEN",   "BREAK",      "BY",         "CASCADE",     "CASE",
              "CHECK",    "COLUMN",  "COMMIT",    "CONSTRAINT", "CREATE",     "CROSS",       "CURRENT",
              "DATABASE", "DECLARE", "DEFAULT",   "DELETE",     "DESC",       "DISTINCT",    "DROP",
              "ELSE",     "END",     "EXEC",      "EXISTS",     "FOREIGN",    "FROM",        "FULL",
              "FUNCTION", "GRANT",   "GROUP",     "HAVING",     "IN",         "INDEX",       "INNER",
              "INSERT",   "INTO",    "IS",        "JOIN",       "KEY",        "LEFT",        "LIKE",
              "NOT",      "NULL",    "OF",        "ON",         "OR",         "ORDER",       "OUTER",
              "PERCENT",  "PRIMARY", "PROCEDURE", "PUBLIC",     "REFERENCES", "RIGHT",       "SELECT",
              "SET",      "TABLE",   "THEN",      "TO",         "TOP",        "TRANSACTION", "UNION",
              "UNIQUE",   "UPDATE",  "USER",      "VALUES",     "VIEW",       "WHEN",        "WHERE",
              "WITH"})
            Set.insert(QLatin1String(Word));
        return Set;
    }();
    // QString::toUpper ignores the system locale, so "index" becomes "INDEX" on a Turkish system
    // too and is found in the set.
    return Words.contains(Name.toUpper());
}

QString commaEntry(const QString& Entry)
{
    const bool Quote = Entry.contains(QLatin1Char(' ')) || Entry.contains(QLatin1Char(',')) ||
                       Entry.contains(QLatin1Char('"'));
    if (!Quote) return Entry;
    // Inner quotes are doubled before the outer pair is added; the other way round the outer pair
    // would be doubled as well. Example: Ad "X" becomes "Ad ""X""".
    QString Inner = Entry;
    Inner.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + Inner + QLatin1Char('"');
}

} // namespace

// IsAllFieldsItem recognises the item by this exact text, so the list must show it unchanged.
const QString TFReportingTableWizard::AllFieldsText = QStringLiteral("* (Tümü)");

// UpdateActions comes last because it uses the lists and actions that CreateComponents makes. New
// actions start enabled, and this first call disables all three while nothing is chosen.
TFReportingTableWizard::TFReportingTableWizard(db::Connection* Cnn, QWidget* Parent)
    : QDialog(Parent), FCnn(Cnn)
{
    setObjectName(QStringLiteral("FReportingTableWizard"));
    setWindowTitle(QStringLiteral("Tablo/View Seç"));
    resize(406, 450);
    CreateComponents();
    UpdateActions();
}

void TFReportingTableWizard::CreateComponents()
{
    auto* Layout = new QVBoxLayout(this);
    auto* TableRow = new QHBoxLayout();
    TableRow->addWidget(new QLabel(QStringLiteral("Tablo/View Adı :"), this));
    txtTables = new QComboBox(this);
    txtTables->setObjectName(QStringLiteral("txtTables"));
    txtTables->setEditable(true);
    // Without NoInsert, Enter would add the typed text to the list, and findText would then take
    // it for an existing table.
    txtTables->setInsertPolicy(QComboBox::NoInsert);
    // Fires for typed characters as well as for a pick from the list, so the handler has to cope
    // with half-typed names.
    connect(txtTables, &QComboBox::currentTextChanged, this,
            ui::guarded(this, &TFReportingTableWizard::txtTablesPropertiesEditValueChanged));
    TableRow->addWidget(txtTables, 1);
    btnRefresh = new QPushButton(QStringLiteral("Yenile"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    connect(btnRefresh, &QPushButton::clicked, this,
            ui::guarded(this, &TFReportingTableWizard::RefreshTableList));
    TableRow->addWidget(btnRefresh);
    Layout->addLayout(TableRow);

    pcFields = new QTabWidget(this);
    lstFields = new QListWidget();
    lstFields->setObjectName(QStringLiteral("lstFields"));
    // Top-to-bottom flow with wrapping lays the fields out in columns, and Adjust recomputes these
    // when the dialog is resized.
    lstFields->setFlow(QListView::TopToBottom);
    lstFields->setWrapping(true);
    lstFields->setResizeMode(QListView::Adjust);
    // itemChanged also fires when code alters an item's flags or check state; FFilling keeps those
    // changes away from lstFieldsClickCheck.
    connect(lstFields, &QListWidget::itemChanged, this, ui::guarded([this](QListWidgetItem* Item) {
                if (!FFilling) lstFieldsClickCheck(lstFields->row(Item), Item->checkState() == Qt::Checked);
            }));
    pcFields->addTab(lstFields, QStringLiteral("Alan Listesi"));
    auto* Chosen = new QWidget();
    auto* ChosenLayout = new QHBoxLayout(Chosen);
    lstVisibleFlds = new QListWidget(Chosen);
    lstVisibleFlds->setObjectName(QStringLiteral("lstVisibleFlds"));
    connect(lstVisibleFlds, &QListWidget::currentRowChanged, this,
            ui::guarded(this, &TFReportingTableWizard::UpdateActions));
    ChosenLayout->addWidget(lstVisibleFlds, 1);
    auto* Buttons = new QVBoxLayout();
    // Makes an action, its shortcut and a button for it on the chosen-fields page. The button only
    // triggers the action, so shortcut and button share one handler and one enabled state.
    const auto action = [&](const char* Name, const QString& Caption, const QKeySequence& Key,
                            void (TFReportingTableWizard::*Handler)()) {
        auto* Action = new QAction(Caption, this);
        Action->setObjectName(QLatin1String(Name));
        Action->setShortcut(Key);
        // The shortcut works only while the focus is inside the chosen-fields page, so Ctrl+Up and
        // Ctrl+Down keep their usual meaning in the other boxes.
        Action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(Action, &QAction::triggered, this, ui::guarded(this, Handler));
        Chosen->addAction(Action);
        auto* Button = new QPushButton(Caption, Chosen);
        Button->setObjectName(QStringLiteral("btn") + QLatin1String(Name));
        connect(Button, &QPushButton::clicked, Action, &QAction::trigger);
        // Button and Action are captured by value because this slot outlives CreateComponents. The
        // signal also fires when the action is enabled or disabled, so UpdateActions has to set
        // the action only.
        connect(Action, &QAction::changed, Button,
                [Button, Action] { Button->setEnabled(Action->isEnabled()); });
        Buttons->addWidget(Button);
        return Action;
    };
    AUp = action("AUp", QStringLiteral("&Yukarı Taşı"), QKeySequence(Qt::CTRL | Qt::Key_Up),
                 &TFReportingTableWizard::AUpExecute);
    ADown = action("ADown", QStringLiteral("&Aşağı Taşı"), QKeySequence(Qt::CTRL | Qt::Key_Down),
                   &TFReportingTableWizard::ADownExecute);
    ARemove =
        action("ARemove", QStringLiteral("&Kaldır"), QKeySequence(), &TFReportingTableWizard::ARemoveExecute);
    Buttons->addStretch();
    ChosenLayout->addLayout(Buttons);
    pcFields->addTab(Chosen, QStringLiteral("Seçilen Alanlar"));
    Layout->addWidget(pcFields, 1);

    auto* Sorting = new QGroupBox(QStringLiteral("Sıralama"), this);
    auto* SortLayout = new QGridLayout(Sorting);
    for (int I = 0; I < SortCount; ++I) {
        // Two label and box pairs per row: I = 3 gives row 1, label in column 2 and box in column
        // 3.
        SortLayout->addWidget(new QLabel(QStringLiteral("Sıralama %1").arg(I + 1), Sorting), I / 2,
                              (I % 2) * 2);
        txtSort[I] = new QComboBox(Sorting);
        txtSort[I]->setObjectName(QStringLiteral("txtSort%1").arg(I + 1));
        txtSort[I]->setEditable(true);
        txtSort[I]->setInsertPolicy(QComboBox::NoInsert);
        SortLayout->addWidget(txtSort[I], I / 2, (I % 2) * 2 + 1);
    }
    Layout->addWidget(Sorting);

    auto* Bottom = new QHBoxLayout();
    Bottom->addStretch();
    btnOk = new QPushButton(QStringLiteral("Tamam"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, ui::guarded(this, &QDialog::accept));
    btnCancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, ui::guarded(this, &QDialog::reject));
    Bottom->addWidget(btnOk);
    Bottom->addWidget(btnCancel);
    Layout->addLayout(Bottom);
}

void TFReportingTableWizard::ShowWizard(db::Connection* Cnn, QString& Sql)
{
    TFReportingTableWizard Wizard(Cnn, QApplication::activeWindow());
    // Filled before exec, so the box already has its names when the dialog opens. The widgets
    // outlive exec because Wizard is a local object, which lets BuildSelectSql read them
    // afterwards.
    Wizard.RefreshTableList();
    if (Wizard.exec() == QDialog::Accepted) Sql = Wizard.BuildSelectSql();
}

// ---- tables and fields -------------------------------------------------------------------

void TFReportingTableWizard::RefreshTableList()
{
    QStringList Names;
    if (FCnn)
        for (const QVariantList& Row : FCnn->query(FCnn->dialect().tableAndViewNamesQuery()).rows)
            Names << Row.value(0).toString();
    const QString Current = txtTables->currentText();
    // Refilling the box would otherwise fire currentTextChanged for passing texts and reload the
    // fields, losing the ticks even though the table stays the same.
    const QSignalBlocker Blocker(txtTables);
    txtTables->clear();
    txtTables->addItems(Names);
    // addItems selects the first name in an empty box, so the text is set explicitly: the former
    // name if it is still listed, else empty.
    txtTables->setEditText(Names.contains(Current) ? Current : QString());
    // The signal was blocked, so a table that has vanished from the list needs its fields cleared
    // by hand. A table that is still there keeps its fields, ticks and order.
    if (!Names.contains(Current) && !Current.isEmpty()) txtTablesPropertiesEditValueChanged();
}

QStringList TFReportingTableWizard::TableFields(const QString& Table) const
{
    QStringList Fields;
    // Without a connection or a table name no query runs and the list is empty.
    if (!FCnn || Table.isEmpty()) return Fields;
    for (const QVariantList& Row : FCnn->query(FCnn->dialect().tableColumnsQuery(SqlName(Table))).rows)
        Fields << Row.value(0).toString();
    return Fields;
}

// Rebuilds all that depends on the chosen table. The chosen fields are emptied even if the new
// table has fields of the same name; only the sort boxes try to keep their texts.
void TFReportingTableWizard::txtTablesPropertiesEditValueChanged()
{
    FFilling = true;
    lstVisibleFlds->clear();
    lstFields->clear();
    repFieldList.clear();
    const QString Table = txtTables->currentText();
    // findText matches the whole name and its case, so with "STOKLAR" listed the typed text "STOK"
    // leaves the field list empty until the name is complete.
    if (!Table.isEmpty() && txtTables->findText(Table) >= 0) {
        repFieldList = TableFields(Table);
        for (const QString& Name : repFieldList)
            AddFieldItem(Name, lstFields->count());
        // Only the check list is sorted; repFieldList keeps the catalogue order, which the sort
        // boxes and "* (Tümü)" use.
        lstFields->sortItems();
        // First whatever the field names sort like ("#NO", "(X)").
        AddFieldItem(AllFieldsText, 0);
    }
    for (QComboBox* Sort : txtSort) {
        // The text is read before clear() empties the box. It comes back only if the new table has
        // a field of that name; otherwise addItems' first entry is replaced by an empty text.
        const QString Text = Sort->currentText();
        const QSignalBlocker Blocker(Sort);
        Sort->clear();
        Sort->addItems(repFieldList);
        Sort->setEditText(repFieldList.contains(Text) ? Text : QString());
    }
    FFilling = false;
    UpdateActions();
}

void TFReportingTableWizard::AddFieldItem(const QString& Name, int Row)
{
    // The item is finished before it enters the list, so setting its flags and check state sends
    // no itemChanged. insertItem then hands its ownership to the list.
    auto* Item = new QListWidgetItem(Name);
    Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
    Item->setCheckState(Qt::Unchecked);
    lstFields->insertItem(Row, Item);
}

bool TFReportingTableWizard::IsAllFieldsItem(int Index) const
{
    // The count test covers an empty list, as on the first UpdateActions call, where item(0) would
    // be null.
    return Index == 0 && lstFields->count() > 0 && lstFields->item(0)->text() == AllFieldsText;
}

int TFReportingTableWizard::FieldItemIndex(const QString& Field) const
{
    // Starts at 1 because row 0 holds "* (Tümü)"; -1 means that the field is not listed.
    for (int I = 1; I < lstFields->count(); ++I)
        if (lstFields->item(I)->text() == Field) return I;
    return -1;
}

// ---- ticking and moving --------------------------------------------------------------------

void TFReportingTableWizard::lstFieldsClickCheck(int Index, bool Checked)
{
    if (Index < 0 || Index >= lstFields->count()) return;
    const QString Name = lstFields->item(Index)->text();
    // Taken in row order, so an index in Listed is also the row in lstVisibleFlds.
    const QStringList Listed = VisibleFields();
    if (IsAllFieldsItem(Index)) {
        lstVisibleFlds->clear();
        if (Checked) lstVisibleFlds->addItems(repFieldList);
        // Each setFlags call sends itemChanged; without FFilling it would come back into this
        // method for every field.
        FFilling = true;
        for (int I = 1; I < lstFields->count(); ++I) {
            QListWidgetItem* Item = lstFields->item(I);
            // While all fields are chosen, the single ones are disabled but keep their ticks,
            // which are needed when "* (Tümü)" is unticked.
            Item->setFlags(Checked ? Item->flags() & ~Qt::ItemIsEnabled : Item->flags() | Qt::ItemIsEnabled);
        }
        FFilling = false;
        // Brings back the single ticks. With fields A, B, C and only B ticked, ticking "* (Tümü)"
        // lists A, B, C, and unticking it leaves B. After ticking, the loop finds the fields
        // already listed and adds nothing.
        for (int I = 1; I < lstFields->count(); ++I) {
            const QListWidgetItem* Item = lstFields->item(I);
            if (Item->checkState() == Qt::Checked && !VisibleFields().contains(Item->text()))
                lstVisibleFlds->addItem(Item->text());
        }
    } else if (Checked && !Listed.contains(Name)) {
        lstVisibleFlds->addItem(Name);
    } else if (!Checked && Listed.contains(Name)) {
        // takeItem gives up the list's ownership, so the item has to be deleted here.
        delete lstVisibleFlds->takeItem(int(Listed.indexOf(Name)));
    }
    UpdateActions();
}

void TFReportingTableWizard::MoveSelected(int Step)
{
    const int Row = lstVisibleFlds->currentRow();
    const int To = Row + Step;
    // Covers no selection (Row is -1) and both ends: with 4 entries, Row 3 and Step 1 give To 4,
    // and nothing moves.
    if (Row < 0 || To < 0 || To >= lstVisibleFlds->count()) return;
    QListWidgetItem* Item = lstVisibleFlds->takeItem(Row);
    lstVisibleFlds->insertItem(To, Item);
    // Taking the item out shifts the selection to a neighbour; it is set back on the moved entry
    // so that repeated moves carry the same field on.
    lstVisibleFlds->setCurrentRow(To);
    UpdateActions();
}

void TFReportingTableWizard::AUpExecute()
{
    MoveSelected(-1);
}

void TFReportingTableWizard::ADownExecute()
{
    MoveSelected(1);
}

void TFReportingTableWizard::ARemoveExecute()
{
    // An enabled ARemove means that a row is selected and "* (Tümü)" is not ticked, so item(Row)
    // below is not null.
    if (!ARemove->isEnabled()) return;
    const int Row = lstVisibleFlds->currentRow();
    const QString Name = lstVisibleFlds->item(Row)->text();
    const int Index = FieldItemIndex(Name);
    // If the untick reached lstFieldsClickCheck, that would already remove the entry, and
    // takeItem(Row) below would then delete the next one.
    FFilling = true;
    if (Index > 0) lstFields->item(Index)->setCheckState(Qt::Unchecked);
    FFilling = false;
    delete lstVisibleFlds->takeItem(Row);
    UpdateActions();
}

void TFReportingTableWizard::UpdateActions()
{
    const int Row = lstVisibleFlds->currentRow();
    const bool Selected = Row >= 0 && Row < lstVisibleFlds->count();
    // With "* (Tümü)" ticked the list has to hold all the fields, so entries may be moved but not
    // removed.
    const bool All = IsAllFieldsItem(0) && lstFields->item(0)->checkState() == Qt::Checked;
    AUp->setEnabled(Selected && Row > 0);
    ADown->setEnabled(Selected && Row < lstVisibleFlds->count() - 1);
    ARemove->setEnabled(Selected && !All);
}

QStringList TFReportingTableWizard::VisibleFields() const
{
    QStringList Fields;
    for (int I = 0; I < lstVisibleFlds->count(); ++I)
        Fields << lstVisibleFlds->item(I)->text();
    return Fields;
}

// ---- the SELECT text --------------------------------------------------------------------------

QString TFReportingTableWizard::CommaText(const QStringList& Entries)
{
    QStringList Out;
    for (const QString& Entry : Entries)
        Out << commaEntry(Entry);
    return Out.join(QLatin1Char(','));
}

QString TFReportingTableWizard::SqlName(const QString& Name)
{
    // "STOK" stays as it is, "ORDER" is bracketed as a reserved word, and "Ad Soyad" because of
    // its blank. An empty name stays empty.
    if (Name.isEmpty() || (isPlainIdentifier(Name) && !isReservedWord(Name))) return Name;
    // A name already in brackets is not bracketed a second time.
    if (Name.startsWith(QLatin1Char('[')) && Name.endsWith(QLatin1Char(']'))) return Name;
    return db::SqlDialect::bracketed(Name);
}

QString TFReportingTableWizard::BuildSelectSql() const
{
    QString Sql = QStringLiteral("SELECT TOP 100 PERCENT ") + CR + QStringLiteral("     %1  ") + CR +
                  QStringLiteral("FROM %2");
    // Both values go into one arg call, so a "%2" inside a field name is not taken for the table's
    // placeholder.
    Sql = Sql.arg(CommaText(VisibleFields()), SqlName(txtTables->currentText()));
    QStringList Sorts;
    // Empty boxes are skipped, so filling only the first and the fourth gives two sort fields in
    // that order. The texts are taken as typed, which leaves room for an entry such as a position
    // number.
    for (const QComboBox* Sort : txtSort)
        if (!Sort->currentText().isEmpty()) Sorts << Sort->currentText();
    if (!Sorts.isEmpty()) Sql += CR + QStringLiteral("ORDER BY ") + CommaText(Sorts);
    return Sql;
}
