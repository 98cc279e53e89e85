#include "reporting/tool/ui/FrameFilter.h"

#include "core/messages/MessageDialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/editors/EditorFactory.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/ReportError.h"
#include "platform/report/expressions/ExpressionContext.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/ui/GuardedHandler.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/ui/ReportGridHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const KindProperty = "filterEditorKind";
const char* const FieldNameProperty = "filterFieldName";
const QString DateFormat = QStringLiteral("dd.MM.yyyy");
// A date edit at this date shows nothing: no value given.
const QDate NoDate = text::delphiZeroDate();

TfrmFilter::TEditorKind kindOf(const QWidget* Editor)
{
    return TfrmFilter::TEditorKind(Editor->property(KindProperty).toInt());
}

bool isDateKind(db::FieldKind Kind)
{
    using K = db::FieldKind;
    return Kind == K::Date || Kind == K::Time || Kind == K::DateTime;
}

QString panelName(int Row, bool Last)
{
    return (Row == 0 ? QStringLiteral("Edeger0") : QStringLiteral("EDeger%1").arg(Row)) +
           (Last ? QStringLiteral("s") : QString());
}

} // namespace

TFixFilterCriteria TFixFilterCriteria::CreateCriteria(const QString& AFieldName, const QString& AValue)
{
    return TFixFilterCriteria{AFieldName, AValue};
}

TfrmFilter::TfrmFilter(QWidget* Owner) : QFrame(Owner)
{
    setObjectName(QStringLiteral("frmFilter"));
    CreateComponents();
}

TfrmFilter::~TfrmFilter()
{
    FreeAll();
}

void TfrmFilter::CreateComponents()
{
    auto* Main = new QVBoxLayout(this);
    auto* Top = new QHBoxLayout;
    lblReportTitle = new QLabel(this);
    lblReportTitle->setObjectName(QStringLiteral("lblReportTitle"));
    lblReportTitle->setAlignment(Qt::AlignCenter);
    lblReportTitle->setWordWrap(true);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setToolTip(QStringLiteral("Raporun Yetkilerini Düzenle"));
    connect(SpeedButton1, &QToolButton::clicked, this, ui::guarded([this] { SpeedButton1Click(); }));
    Top->addWidget(lblReportTitle, 1);
    Top->addWidget(SpeedButton1);
    Main->addLayout(Top);

    GBKosul = new QGroupBox(this);
    GBKosul->setObjectName(QStringLiteral("GBKosul"));
    auto* Grid = new QGridLayout(GBKosul);
    Grid->addWidget(new QLabel(QStringLiteral("Alan Adı"), GBKosul), 0, 1);
    Grid->addWidget(new QLabel(QStringLiteral("İlk Değer"), GBKosul), 0, 2);
    Grid->addWidget(new QLabel(QStringLiteral("Son Değer"), GBKosul), 0, 4);
    butOp[0] = nullptr;
    for (int N = 0; N < RowCount; ++N) {
        if (N > 0) {
            butOp[N] = new QPushButton(QStringLiteral("AND"), GBKosul);
            butOp[N]->setObjectName(QStringLiteral("butOp%1").arg(N));
            butOp[N]->hide();
            connect(butOp[N], &QPushButton::clicked, this, ui::guarded([this, N] { butOp1Click(butOp[N]); }));
            Grid->addWidget(butOp[N], N + 1, 0);
        }
        TableCB[N] = new QComboBox(GBKosul);
        TableCB[N]->setObjectName(QStringLiteral("TableCB%1").arg(N));
        TableCB[N]->setProperty("Tag", N);
        connect(TableCB[N], &QComboBox::currentIndexChanged, this, ui::guarded([this, N] {
                    if (!FBuilding) repFieldsPropertiesEditValueChanged(TableCB[N]);
                }));
        EDeger[N] = new QWidget(GBKosul);
        EDeger[N]->setObjectName(panelName(N, false));
        EDeger[N]->setMinimumSize(120, 21);
        BtnCopy[N] = new QPushButton(QStringLiteral(">"), GBKosul);
        BtnCopy[N]->setObjectName(QStringLiteral("BtnCopy%1").arg(N));
        connect(BtnCopy[N], &QPushButton::clicked, this, ui::guarded([this, N] { BtnCopyClick(N); }));
        EDegerS[N] = new QWidget(GBKosul);
        EDegerS[N]->setObjectName(panelName(N, true));
        EDegerS[N]->setMinimumSize(120, 21);
        Grid->addWidget(TableCB[N], N + 1, 1);
        Grid->addWidget(EDeger[N], N + 1, 2);
        Grid->addWidget(BtnCopy[N], N + 1, 3);
        Grid->addWidget(EDegerS[N], N + 1, 4);
    }
    Main->addWidget(GBKosul);

    auto* Extra = new QHBoxLayout;
    cxButton1 = new QPushButton(QStringLiteral("AND"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->hide();
    connect(cxButton1, &QPushButton::clicked, this, ui::guarded([this] { butOp1Click(cxButton1); }));
    txtEkKosul = new QLineEdit(this);
    txtEkKosul->setObjectName(QStringLiteral("txtEkKosul"));
    txtEkKosul->setPlaceholderText(QStringLiteral("<Özel Filtreleme Yapmak İçin Buraya Tıklayın.>"));
    Extra->addWidget(cxButton1);
    Extra->addWidget(txtEkKosul, 1);
    Main->addLayout(Extra);
    txtOtelAdi = new QLineEdit(this);
    txtOtelAdi->setObjectName(QStringLiteral("txtOtelAdi"));
    txtOtelAdi->setPlaceholderText(QStringLiteral("<Otel Seçimi>"));
    Main->addWidget(txtOtelAdi);
    mnuProgress = new QProgressBar(this);
    mnuProgress->setObjectName(QStringLiteral("mnuProgress"));
    Main->addWidget(mnuProgress);
}

grid::GridTableView* TfrmFilter::GridView() const
{
    return static_cast<grid::GridTableView*>(FGridView.data());
}

const db::SqlDialect& TfrmFilter::Dialect() const
{
    if (FDesigner && FDesigner->Cnn()) return FDesigner->Cnn()->dialect();
    return db::SqlDialect::sqlServer();
}

bool TfrmFilter::OpenQ(db::Dataset& Query)
{
    try {
        Query.open();
        return true;
    } catch (const std::exception& Error) {
        const auto* DbError = dynamic_cast<const db::DbError*>(&Error);
        ShowMsg(DbError ? DbError->text() : QString::fromUtf8(Error.what()));
        return false;
    }
}

// ---- building the rows ---------------------------------------------------------------

void TfrmFilter::PrepareFilter(TKrvReportDesigner* ADesigner)
{
    FFields.clear();
    FDesigner = ADesigner;
    lblReportTitle->setText(ADesigner->ReportCaption());
    FItems.clear();
    FQ = std::make_unique<db::Dataset>(QStringLiteral("Q"));
    FQ->setConnection(ADesigner->Cnn());
    FQLimit = 1;
    const QString Sql = ADesigner->GetSql();
    if (!Sql.isEmpty()) {
        FQ->setSql(QStringLiteral("--- filtre hazırlığı toplam 1 kayıt \r\n") +
                   LimitedSql(Sql, FQLimit, Dialect()));
        OpenQ(*FQ);
    }
    FreeAll();
    FGridView = CreateServerModeView(this);
    LoadGridDesign(GridView(), FDesigner);
    PrepareLookupColumns(GridView(), FDesigner);
    for (int N = 0; N < RowCount; ++N)
        SetRowText(N, QString());
    int Counter = int(FixedFilterCriteria.size());
    const int FieldCount = FQ->isActive() ? FQ->fieldCount() : 0;
    for (int I = 0; I < FieldCount; ++I) {
        db::Field& Field = FQ->field(I);
        grid::GridColumn* Column = GridView()->columns().byFieldName(Field.name());
        if (!Column) {
            FItems.append(TFieldItem{Field.name(), &Field});
            continue;
        }
        FFields.insert(Field.name().toUpper(), Column);
        FItems.append(TFieldItem{Column->caption().isEmpty() ? Field.name() : Column->caption(), &Field});
        if (Column->tag() == 1 && Counter < RowCount) {
            FillRowItems(Counter, int(FItems.size()));
            SetRowText(Counter, FItems.last().Caption);
            ++Counter;
        }
    }
    for (int N = 0; N < RowCount; ++N)
        if (TableCB[N]->count() != FItems.size()) {
            const QString Text = TableCB[N]->currentText();
            FillRowItems(N, int(FItems.size()));
            FBuilding = true;
            TableCB[N]->setCurrentIndex(Text.isEmpty() ? -1 : TableCB[N]->findText(Text));
            FBuilding = false;
        }
    Counter = 0;
    for (const TFixFilterCriteria& Criterion : std::as_const(FixedFilterCriteria)) {
        if (!FQ->findField(Criterion.FieldName) || Counter >= RowCount) continue;
        if (grid::GridColumn* Column = FFields.value(Criterion.FieldName.toUpper())) {
            SetRowText(Counter, Column->caption());
            TableCB[Counter]->setEnabled(false);
            for (QWidget* Editor : {RowEditor(Counter, false), RowEditor(Counter, true)})
                if (Editor) {
                    SetEditorText(Editor, Criterion.Value);
                    Editor->setEnabled(false);
                }
        }
        ++Counter;
    }
}

void TfrmFilter::FillRowItems(int Row, int ItemCount)
{
    FBuilding = true;
    QComboBox* Combo = TableCB[Row];
    const QString Text = Combo->currentText();
    Combo->clear();
    for (int I = 0; I < ItemCount && I < FItems.size(); ++I)
        Combo->addItem(FItems[I].Caption);
    Combo->setCurrentIndex(Text.isEmpty() ? -1 : Combo->findText(Text));
    FBuilding = false;
}

void TfrmFilter::SetRowText(int Row, const QString& Text)
{
    QComboBox* Combo = TableCB[Row];
    FBuilding = true;
    if (!Text.isEmpty() && Combo->findText(Text) < 0) FillRowItems(Row, int(FItems.size()));
    Combo->setCurrentIndex(Text.isEmpty() ? -1 : Combo->findText(Text));
    FBuilding = false;
    repFieldsPropertiesEditValueChanged(Combo);
}

void TfrmFilter::ClearRowEditors(int Row)
{
    for (QWidget* Panel : {EDeger[Row], EDegerS[Row]})
        for (QWidget* Child : Panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            delete Child;
}

QWidget* TfrmFilter::RowEditor(int Row, bool Last) const
{
    QWidget* Panel = Last ? EDegerS[Row] : EDeger[Row];
    const QList<QWidget*> Children = Panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return Children.isEmpty() ? nullptr : Children.first();
}

TfrmFilter::TEditorKind TfrmFilter::RowEditorKind(int Row) const
{
    return FRowKinds[Row];
}

TfrmFilter::TEditorKind TfrmFilter::EditorKindFor(const db::Field& Field,
                                                  const grid::GridColumn* Column) const
{
    if (!Column) return TEditorKind::Text;
    using grid::EditorKind;
    switch (Column->editorKind()) {
    case EditorKind::None:
        if (isDateKind(Field.kind())) return TEditorKind::Date;
        if (db::isIntegerKind(Field.kind()) && Field.kind() != db::FieldKind::Word) return TEditorKind::Spin;
        return TEditorKind::Text;
    case EditorKind::Date:
        return TEditorKind::Date;
    case EditorKind::CheckBox:
        return TEditorKind::CheckBox;
    case EditorKind::Currency:
        return TEditorKind::Currency;
    case EditorKind::LookupCombo:
        return TEditorKind::Lookup;
    default:
        return TEditorKind::Text;
    }
}

QWidget* TfrmFilter::MakeEditor(TEditorKind Kind, const grid::GridColumn* Column, QWidget* Panel)
{
    QWidget* Editor = nullptr;
    switch (Kind) {
    case TEditorKind::Date: {
        auto* Date = new QDateEdit(Panel);
        Date->setDisplayFormat(DateFormat);
        Date->setMinimumDate(NoDate);
        Date->setSpecialValueText(QStringLiteral(" "));
        Date->setDate(NoDate);
        Date->setCalendarPopup(true);
        Editor = Date;
        break;
    }
    case TEditorKind::Spin: {
        auto* Spin = new QSpinBox(Panel);
        Spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        Spin->setSpecialValueText(QStringLiteral(" "));
        Spin->setValue(Spin->minimum());
        Editor = Spin;
        break;
    }
    case TEditorKind::CheckBox: {
        auto* Box = new QCheckBox(Panel);
        Box->setTristate(true);
        Box->setCheckState(Qt::PartiallyChecked);
        Editor = Box;
        break;
    }
    case TEditorKind::Lookup: {
        Editor = grid::createEditorWidget(Column->editor(), nullptr, Panel);
        if (auto* Combo = qobject_cast<QComboBox*>(Editor))
            Combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        break;
    }
    case TEditorKind::Currency:
    case TEditorKind::Text:
        Editor = new QLineEdit(Panel);
        break;
    }
    Editor->setProperty(KindProperty, int(Kind));
    Editor->installEventFilter(this);
    Editor->setGeometry(0, 0, Panel->width(), Panel->height());
    Editor->show();
    return Editor;
}

void TfrmFilter::repFieldsPropertiesEditValueChanged(QComboBox* Sender)
{
    const int Row = Sender->property("Tag").toInt();
    ClearRowEditors(Row);
    FRowKinds[Row] = TEditorKind::Text;
    if (Sender->currentText().isEmpty()) return;
    const int Index =
        Sender->currentIndex() >= 0 ? Sender->currentIndex() : Sender->findText(Sender->currentText());
    if (Index < 0 || Index >= FItems.size()) return;
    db::Field* Field = FItems[Index].Field;
    grid::GridColumn* Column = FFields.value(Field->name().toUpper());
    const TEditorKind Kind = EditorKindFor(*Field, Column);
    FRowKinds[Row] = Kind;
    QWidget* First = MakeEditor(Kind, Column, EDeger[Row]);
    QWidget* Last = MakeEditor(Kind, Column, EDegerS[Row]);
    if (Column) {
        ApplyDefault(First, Column, false);
        ApplyDefault(Last, Column, true);
    }
    if (Kind == TEditorKind::Text && (!Column || Column->editorKind() == grid::EditorKind::Text))
        for (QWidget* Editor : {First, Last}) {
            Editor->setToolTip(Field->name());
            Editor->setProperty(FieldNameProperty, Field->name());
        }
}

void TfrmFilter::ApplyDefault(QWidget* Editor, const grid::GridColumn* Column, bool Last)
{
    const TKrvDefaultValues& List = Last ? FDesigner->FDefaultValues2 : FDesigner->FDefaultValues;
    QString Expression;
    for (const TKrvDefaultValue& Entry : List)
        if (Entry.Column == Column) Expression = Entry.Expression;
    if (Expression.trimmed().isEmpty()) return;
    try {
        report::ExpressionContext Context;
        SetEditorValue(Editor, Context.evaluate(Expression));
    } catch (const report::ReportError& Error) {
        ShowMsg(QString::fromUtf8(Error.what()));
    }
}

// ---- editor values -----------------------------------------------------------------------

QString TfrmFilter::FilterValueText(const QWidget* Editor)
{
    if (!Editor) return {};
    switch (kindOf(Editor)) {
    case TEditorKind::Date: {
        const QDate Date = static_cast<const QDateEdit*>(Editor)->date();
        return Date == NoDate ? QString() : Date.toString(QStringLiteral("MM.dd.yyyy"));
    }
    case TEditorKind::Spin: {
        const auto* Spin = static_cast<const QSpinBox*>(Editor);
        return Spin->value() == Spin->minimum() ? QString() : QString::number(Spin->value());
    }
    case TEditorKind::CheckBox: {
        const Qt::CheckState State = static_cast<const QCheckBox*>(Editor)->checkState();
        return State == Qt::PartiallyChecked ? QString()
               : State == Qt::Checked        ? QStringLiteral("1")
                                             : QStringLiteral("0");
    }
    case TEditorKind::Lookup:
        return static_cast<const QComboBox*>(Editor)->currentData().toString();
    case TEditorKind::Currency:
    case TEditorKind::Text:
        break;
    }
    return static_cast<const QLineEdit*>(Editor)->text();
}

void TfrmFilter::SetEditorValue(QWidget* Editor, const QVariant& Value)
{
    if (kindOf(Editor) == TEditorKind::Date &&
        (Value.typeId() == QMetaType::QDate || Value.typeId() == QMetaType::QDateTime)) {
        static_cast<QDateEdit*>(Editor)->setDate(Value.toDate());
        return;
    }
    if (Value.typeId() == QMetaType::Double || Value.typeId() == QMetaType::Float) {
        SetEditorText(Editor, QLocale::c().toString(Value.toDouble(), 'g', 15));
        return;
    }
    SetEditorText(Editor, Value.toString());
}

void TfrmFilter::SetEditorText(QWidget* Editor, const QString& Text)
{
    switch (kindOf(Editor)) {
    case TEditorKind::Date: {
        QDate Date = QDate::fromString(Text, DateFormat);
        if (!Date.isValid()) Date = QDate::fromString(Text, QStringLiteral("MM.dd.yyyy"));
        if (!Date.isValid()) Date = QDate::fromString(Text.left(10), Qt::ISODate);
        static_cast<QDateEdit*>(Editor)->setDate(Date.isValid() ? Date : NoDate);
        return;
    }
    case TEditorKind::Spin: {
        auto* Spin = static_cast<QSpinBox*>(Editor);
        bool Ok = false;
        const int Value = Text.trimmed().toInt(&Ok);
        Spin->setValue(Ok ? Value : Spin->minimum());
        return;
    }
    case TEditorKind::CheckBox: {
        auto* Box = static_cast<QCheckBox*>(Editor);
        Box->setCheckState(
            Text.isEmpty() ? Qt::PartiallyChecked
            : (Text == QLatin1String("1") || Text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                ? Qt::Checked
                : Qt::Unchecked);
        return;
    }
    case TEditorKind::Lookup: {
        auto* Combo = static_cast<QComboBox*>(Editor);
        int Index = 0;
        for (int I = 0; I < Combo->count(); ++I)
            if (Combo->itemData(I).toString() == Text) Index = I;
        Combo->setCurrentIndex(Index);
        return;
    }
    case TEditorKind::Currency:
    case TEditorKind::Text:
        static_cast<QLineEdit*>(Editor)->setText(Text);
        return;
    }
}

// ---- handlers -------------------------------------------------------------------------------

void TfrmFilter::BtnCopyClick(int Row)
{
    QWidget* First = RowEditor(Row, false);
    QWidget* Last = RowEditor(Row, true);
    if (First && Last) CopyEditorValue(First, Last);
}

void TfrmFilter::CopyEditorValue(const QWidget* From, QWidget* To)
{
    if (kindOf(From) == TEditorKind::Date && kindOf(To) == TEditorKind::Date)
        static_cast<QDateEdit*>(To)->setDate(static_cast<const QDateEdit*>(From)->date());
    else
        SetEditorText(To, FilterValueText(From));
}

void TfrmFilter::butOp1Click(QPushButton* Sender)
{
    Sender->setText(Sender->text() == QLatin1String("AND") ? QStringLiteral("OR") : QStringLiteral("AND"));
}

void TfrmFilter::QFetchProgress(int Progress, int MaxProgress)
{
    mnuProgress->setMaximum(MaxProgress);
    mnuProgress->setValue(Progress);
}

bool TfrmFilter::DateEditKeyDown(QWidget* Editor, QKeyEvent* Event)
{
    auto* Date = static_cast<QDateEdit*>(Editor);
    if (Event->key() != Qt::Key_Up && Event->key() != Qt::Key_Down) return false;
    if (Date->date() == NoDate) return true; // an empty editor stays empty
    Date->setDate(Date->date().addDays(Event->key() == Qt::Key_Up ? 1 : -1));
    return true;
}

bool TfrmFilter::TextEditKeyDown(QWidget* Editor, QKeyEvent* Event)
{
    if (Event->key() != Qt::Key_Up && Event->key() != Qt::Key_Down) return false;
    if (!FQ || !FDesigner) return true;
    if (FQLimit == 1) {
        FQ->close();
        FQLimit = 50000;
        FQ->setSql(QStringLiteral("--- filtre hazırlığı toplam 1 kayıt \r\n") +
                   LimitedSql(FDesigner->GetSql(), FQLimit, Dialect()));
        OpenQ(*FQ);
    }
    if (!FQ->isActive()) return true;
    if (const db::Field* Field = FQ->findField(Editor->property(FieldNameProperty).toString()))
        static_cast<QLineEdit*>(Editor)->setText(Field->asString());
    if (Event->key() == Qt::Key_Up)
        FQ->prior();
    else
        FQ->next();
    return true;
}

bool TfrmFilter::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        auto* Editor = qobject_cast<QWidget*>(Watched);
        auto* Key = static_cast<QKeyEvent*>(Event);
        bool Handled = false;
        ui::runGuarded([&] {
            Handled =
                Editor &&
                ((kindOf(Editor) == TEditorKind::Date && DateEditKeyDown(Editor, Key)) ||
                 (!Editor->property(FieldNameProperty).toString().isEmpty() && TextEditKeyDown(Editor, Key)));
        });
        if (Handled) return true;
    }
    return QFrame::eventFilter(Watched, Event);
}

// ---- settings between frames --------------------------------------------------------------------

void TfrmFilter::AssingSettings(TfrmFilter* AMaster)
{
    if (!AMaster) return;
    for (int N = 0; N < RowCount; ++N)
        SetRowText(N, AMaster->TableCB[N]->currentText());
    txtOtelAdi->setText(AMaster->txtOtelAdi->text());
    txtEkKosul->setText(AMaster->txtEkKosul->text());
    for (int N = 0; N < RowCount; ++N)
        for (bool Last : {false, true}) {
            QWidget* Mine = RowEditor(N, Last);
            QWidget* Theirs = AMaster->RowEditor(N, Last);
            if (Mine && Theirs) CopyEditorValue(Theirs, Mine);
        }
}

void TfrmFilter::CopyFrom(TfrmFilter* Source)
{
    FreeAll();
    FDesigner = Source->FDesigner;
    FGridView = Source->FGridView;
    FOwnsGridView = false;
}

void TfrmFilter::FreeAll()
{
    FixedFilterCriteria.clear();
    grid::GridTableView* View = GridView();
    if (FOwnsGridView) FreeGridView(View);
    FGridView = nullptr;
    FOwnsGridView = true;
}
