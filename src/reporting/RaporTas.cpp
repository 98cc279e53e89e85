/*
 * Implements a text designer for reports in which the editor's first line is an SQL statement and
 * the lines below it are a character layout. Running the statement opens q and shows it in the
 * grid through ds; the grid's visible columns then supply the layout lines that are appended to
 * the editor. A query therefore has to be open before a layout can be generated. The editor text
 * is the shared state: running reads its first line, the field chooser writes that line, and
 * saving takes the whole text.
 */
#include "reporting/RaporTas.h"

#include "core/SDM.h"
#include "core/config/Config.h"
#include "core/config/ProgramFolders.h"
#include "core/logs/AuditLog.h"
#include "core/messages/MessageDialogs.h"
#include "core/util/FileUtils.h"
#include "forms/base/RaiseError.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/SqlDialect.h"
#include "platform/grid/columns/GridColumn.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/UiServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFRaporTas* FRaporTas = nullptr;

namespace {

// Looks for the words anywhere in the upper-cased text, so a column called USERNAME is refused
// just as USER is. FOLYOISL may be read, and is refused only when DELETE or UPDATE also occurs in
// the line.
bool IsStatementForbidden(const QString& Sql)
{
    const QString upper = Sql.toUpper();
    return upper.contains(QLatin1String("PTARIH")) || upper.contains(QLatin1String("USER")) ||
           upper.contains(QLatin1String("CONFIG")) ||
           (upper.contains(QLatin1String("FOLYOISL")) &&
            (upper.contains(QLatin1String("DELETE")) || upper.contains(QLatin1String("UPDATE"))));
}

// Decides by position, leaving room for a few leading characters: "(SELECT" has SELECT at index 1
// and is a query, while in "INSERT INTO T SELECT" it stands at 14, so that line runs as a command.
// TRANSFORM may start as late as index 8.
bool IsQuery(const QString& Sql)
{
    const QString upper = Sql.toUpper();
    const qsizetype select = upper.indexOf(QLatin1String("SELECT"));
    const qsizetype transform = upper.indexOf(QLatin1String("TRANSFORM"));
    return (select >= 0 && select < 4) || (transform >= 0 && transform < 9);
}

bool OnSqlServer()
{
    return FSDM->DB->dialect().kind() == db::SqlDialect::Kind::SqlServer;
}

QString TableListQuery()
{
    // The SQLite branch leaves out the engine's own sqlite_ tables.
    return OnSqlServer()
               ? QStringLiteral("SELECT name FROM sys.tables ORDER BY name")
               : QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                "'sqlite_%' ORDER BY name");
}

// The marker of a column in the generated layout: the field's kind decides
// its prefix and type suffix.
QString MarkerOf(const db::Field* Field, const QString& Name)
{
    // A column without a matching field in the query keeps its bare name.
    if (!Field) return Name;
    switch (Field->kind()) {
    case db::FieldKind::SmallInt:
    case db::FieldKind::Integer:
    case db::FieldKind::Word:
    case db::FieldKind::Boolean:
    case db::FieldKind::AutoInc:
    case db::FieldKind::LargeInt:
        // An Integer field ADET becomes ">ADET:N", a Currency field TUTAR "$TUTAR:N" and a
        // DateTime field TARIH "TARIH:D".
        return u'>' + Name + QStringLiteral(":N");
    case db::FieldKind::Float:
    case db::FieldKind::Currency:
    case db::FieldKind::BCD:
        return u'$' + Name + QStringLiteral(":N");
    case db::FieldKind::Date:
    case db::FieldKind::Time:
    case db::FieldKind::DateTime:
        return Name + QStringLiteral(":D");
    default:
        return Name;
    }
}

} // namespace

TFRaporTas::TFRaporTas(QWidget* Owner) : TFormML(Owner), ds(new db::DataSource(this))
{
    setObjectName(QStringLiteral("FRaporTas"));
    setWindowTitle(QStringLiteral("Rapor Tasarim "));
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Tablo :"), this));
    tableCB = new QComboBox(this);
    tableCB->setObjectName(QStringLiteral("tableCB"));
    tableCB->setEditable(true);
    bar->addWidget(tableCB, 1);
    BitBtn2 = new QPushButton(QStringLiteral("Tablo Yapısı "), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BtnAlanSec = new QPushButton(QStringLiteral("Alanları Seç"), this);
    BtnAlanSec->setObjectName(QStringLiteral("BtnAlanSec"));
    cb1 = new QCheckBox(QStringLiteral("Word Wrap"), this);
    cb1->setObjectName(QStringLiteral("cb1"));
    CBOto = new QCheckBox(QStringLiteral("Oto.Kolon Genişliği"), this);
    CBOto->setObjectName(QStringLiteral("CBOto"));
    EBaslik = new QLineEdit(this);
    EBaslik->setObjectName(QStringLiteral("EBaslik"));
    for (QWidget* widget : std::initializer_list<QWidget*>{BitBtn2, BtnAlanSec, cb1, CBOto, EBaslik})
        bar->addWidget(widget);
    layout->addLayout(bar);
    auto* ruler = new QLabel(
        QStringLiteral(".........1.........2.........3.........4.........5.........6.........7....."
                       "....8.........9.........100(A4).......110"),
        this);
    ruler->setObjectName(QStringLiteral("Ruler"));
    layout->addWidget(ruler);
    MM = new QPlainTextEdit(this);
    MM->setObjectName(QStringLiteral("MM"));
    MM->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(MM, 1);
    RCLABEL = new QLabel(QStringLiteral("Kayıt  : "), this);
    RCLABEL->setObjectName(QStringLiteral("RCLABEL"));
    layout->addWidget(RCLABEL);
    DBG = new grid::GridTableView(this);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->setFilterRowVisible(true);
    layout->addWidget(DBG, 1);

    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BtnAlanSec, &QPushButton::clicked, this, [this] { BtnAlanSecClick(); });
    connect(cb1, &QCheckBox::toggled, this, [this] { cb1Click(); });
}

TFRaporTas::~TFRaporTas()
{
    // Another instance may be the one the global points to, so it is cleared only when it points
    // here.
    if (FRaporTas == this) FRaporTas = nullptr;
}

void TFRaporTas::FormShow()
{
    MM->setFocus();
    QFont font(ReadComputerConfig(QStringLiteral("Printer"), QStringLiteral("Ekran Çıktı Font Adı"),
                                  QStringLiteral("Courier")));
    bool ok = false;
    const int size = ReadComputerConfig(QStringLiteral("Printer"),
                                        QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("9"))
                         .toInt(&ok);
    // A stored size that is not a number, or is zero or negative, falls back to 9, because
    // setPointSize needs a positive value.
    font.setPointSize(ok && size > 0 ? size : 9);
    MM->setFont(font);
    TFormML::FormShow();
}

void TFRaporTas::FormClose(TCloseAction& Action)
{
    // The dataset is closed but the object stays in q, which is why TasarmHazrla1Click tests
    // isActive as well as null.
    if (q) q->close();
    TFormML::FormClose(Action);
}

QString TFRaporTas::SqlLine() const
{
    // Without a line break, section returns the whole text, so a single-line editor works too.
    return MM->toPlainText().section(u'\n', 0, 0);
}

void TFRaporTas::SetSqlLine(const QString& Sql)
{
    QStringList lines = MM->toPlainText().split(u'\n');
    if (lines.isEmpty() || (lines.size() == 1 && lines[0].isEmpty()))
        lines = {Sql};
    else
        lines[0] = Sql;
    MM->setPlainText(lines.join(u'\n'));
}

QString TFRaporTas::ExpandDesignerMacros(const QString& Sql) const
{
    // The added space lets a BUGUN at the very end match the patterns below: "TARIH=BUGUN" turns
    // into "TARIH=BUGUN " and then into "TARIH=" followed by the date. The patterns include the
    // neighbouring characters so that a longer name containing BUGUN is left alone. "<=" and ">="
    // are covered by the patterns that begin with "=".
    QString text = Sql + u' ';
    // The program date is fetched only if the word occurs in the statement.
    const QString date = text.contains(QLatin1String("BUGUN")) ? SQLProgramDate() : QString();
    text.replace(QLatin1String(" BUGUN "), u' ' + date + u' ');
    text.replace(QLatin1String("=BUGUN "), u'=' + date + u' ');
    text.replace(QLatin1String("=BUGUN)"), u'=' + date + QStringLiteral(" )"));
    text.replace(QLatin1String(">BUGUN "), u'>' + date + u' ');
    // Outside SQL Server the date part is quoted, since a bare d would be parsed as a column name.
    if (!OnSqlServer()) text.replace(QLatin1String("DATEDIFF(d"), QLatin1String("DATEDIFF(\"d\""));
    return text;
}

void TFRaporTas::ASQLRunExecute()
{
    MM->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QString line = SqlLine();
    if (IsStatementForbidden(line)) ShowError(QStringLiteral("Bu tablolarla bu islemler yapilamaz"));
    const QString sql = ExpandDesignerMacros(line);
    // Every statement the designer runs gets its audit row (secrets redacted there).
    WriteLog(QStringLiteral("SQL"), QString(), QStringLiteral("UPDDEL"), sql.left(100));
    // A command leaves q and the grid as they were; only a query goes on to replace them.
    if (!IsQuery(sql)) {
        RunSQL(sql);
        ShowMsg(QStringLiteral("İşlem Başarıyla Tamamlandı"));
        return;
    }
    // Assigning q destroys the previous dataset, so the grid is detached first and attached again
    // once the new one is open.
    DBG->setDataSource(nullptr);
    q = std::make_unique<db::Dataset>(QStringLiteral("q"));
    q->setConnection(FSDM->DB);
    q->setSql(sql);
    // Set before open so that it applies to this query. The default is 300, and text that is not a
    // number gives 0.
    q->setCommandTimeout(
        ReadConfig(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("300"))
            .toInt());
    q->open();
    ds->setDataset(q.get());
    DBG->setDataSource(ds);
    // The old columns are removed first, so the grid ends up with those of the new query alone.
    DBG->columns().clear();
    DBG->createColumnsForFields();
    RCLABEL->setText(QStringLiteral(" Listelenen  : ") + QString::number(q->recordCount()));
    // A title already present is kept, including one filled in by an earlier run. Otherwise the
    // first word after "FROM " is used: "SELECT * FROM STOK WHERE X=1" gives "STOK Listesi".
    if (EBaslik->text().isEmpty()) {
        const QString table = sql.section(QStringLiteral("FROM "), 1, 1, QString::SectionCaseInsensitiveSeps)
                                  .simplified()
                                  .section(u' ', 0, 0);
        EBaslik->setText(table + QStringLiteral(" Listesi"));
    }
    // Wrapping was switched off at the start of the run; this brings back the check box's choice.
    cb1Click();
}

QStringList TFRaporTas::TemplateLines() const
{
    QStringList captions;
    QStringList dashes;
    QStringList markers;
    for (const grid::GridColumn* column : DBG->columns().visibleColumns()) {
        // At 8 pixels per character, a column of 7 pixels or less would come out with no
        // characters, so it gets no place in the layout.
        if (column->width() <= 7) continue;
        // A 100-pixel column gets 12 characters; from 168 pixels on the width is held at 20.
        int width = column->width() < 168 ? column->width() / 8 : 20;
        const QString marker = MarkerOf(q ? q->findField(column->fieldName()) : nullptr, column->fieldName());
        // The marker must fit with its two brackets: a 40-pixel column starts at 5 characters, but
        // ">ADET:N" is 7 long and widens it to 9.
        width = qMax(width, int(marker.size()) + 2);
        captions << column->caption().leftJustified(width);
        dashes << QString(width, u'-');
        markers << u'[' + marker.leftJustified(width - 2) + u']';
    }
    const QString blanks(78, u' ');
    // The bracketed words in the heading go in as literal text; nothing here expands them.
    return {QString(),
            QStringLiteral("Korvana"),
            blanks + QStringLiteral("Tarih       : [BUGUN   ]"),
            blanks + QStringLiteral("Saat        :   [BUSAAT]"),
            blanks + QStringLiteral("Alındığı T. : [GTARIH  ]"),
            QString(),
            QString(25, u' ') + QStringLiteral("............      LİSTESİ  "),
            QString(),
            QString(),
            u' ' + captions.join(u' '),
            u' ' + dashes.join(u' '),
            QStringLiteral("{ ") + markers.join(u' ') + u'}'};
}

void TFRaporTas::TasarmHazrla1Click()
{
    if (!q || !q->isActive()) ShowError(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız."));
    // Up to three lines count as no layout yet. With more, the user is asked first, and the new
    // lines are still added below the old ones, not put in their place.
    if (MM->blockCount() >= 4 && !Confirm(QStringLiteral("Önceki Tasarım Silinmemiş ; Emin misiniz ?  ")))
        return;
    for (const QString& line : TemplateLines())
        MM->appendPlainText(line);
}

void TFRaporTas::N4RaporTasarmnKaydet1Click()
{
    const std::optional<QString> path = ui::uiServices().chooseSaveFile(QStringLiteral("Tasarımı Kaydet"),
                                                                        RPRFolder(), QStringLiteral("*.*"));
    // A cancelled dialog gives no path and ends the save without a message.
    if (!path) return;
    // The dialog's answer is accepted only for a file directly in the RPR folder whose name
    // SafeFileName leaves unchanged. The folder comparison relies on RPRFolder ending in a
    // separator: absolutePath of "X/rpr/" is "X/rpr", but of "X/rpr" it is "X".
    if (QFileInfo(*path).absolutePath() != QFileInfo(RPRFolder()).absolutePath() ||
        SafeFileName(QFileInfo(*path).fileName()) != QFileInfo(*path).fileName())
        RaiseError(QStringLiteral("Geçersiz dosya adı"));
    if (!SaveTextLines(*path, MM->toPlainText().split(u'\n')))
        RaiseError(QStringLiteral("Dosya yazılamadı: ") + *path);
}

void TFRaporTas::TableCBDropDown()
{
    // Clearing and refilling the combo box changes its edit text, so what the user had typed is
    // saved here and put back at the end.
    const QString current = tableCB->currentText();
    tableCB->clear();
    std::unique_ptr<db::Dataset> tables = OpenQuery(TableListQuery());
    for (tables->first(); !tables->eof(); tables->next())
        tableCB->addItem(tables->field(0).asString());
    tableCB->setCurrentText(current);
}

QString TFRaporTas::ChosenTable() const
{
    return tableCB->currentText().trimmed();
}

QStringList TFRaporTas::TableFields(const QString& Table)
{
    // Only a table of the catalog's list goes into the statement.
    if (tableCB->findText(Table, Qt::MatchFixedString) < 0) return {};
    // The condition 1=0 selects no rows, so the probe brings back just the column names. The
    // brackets allow names with spaces.
    std::unique_ptr<db::Dataset> probe =
        OpenQuery(QStringLiteral("SELECT * FROM [") + Table + QStringLiteral("] WHERE 1=0"));
    return probe->fieldNames();
}

void TFRaporTas::SQLOlutur2Click()
{
    // The check below searches the combo box's items, so the list has to be loaded even if the
    // user typed a name without opening it.
    if (tableCB->count() == 0) TableCBDropDown();
    if (tableCB->findText(ChosenTable(), Qt::MatchFixedString) < 0) return;
    if (!MM->toPlainText().isEmpty() &&
        !Confirm(QStringLiteral("SQL Yeniden Oluşturulacaktır ; Emin misiniz ?")))
        return;
    // The editor is emptied before the chooser opens, so SetSqlLine starts from a blank text;
    // cancelling the chooser does not restore the old one.
    MM->clear();
    // The form hands itself over as the TAlanSecTarget, which offers the chosen table, its fields
    // and the way to write the SQL line that ASQLRunExecute reads next.
    TFAlanSec chooser(this, this);
    if (chooser.ShowModal() != mrOk) return;
    if (!Confirm(QStringLiteral("SQL Oluşturuldu, Çalıştırılacaktır ; Devam Edilsin mi ?"))) return;
    ASQLRunExecute();
    // Answering no here keeps the query result in the grid without adding a layout.
    if (!Confirm(QStringLiteral("SQL Çalıştırıldı, Rapor Şablonu Oluşturulacaktır ; Devam Edilsin mi ?")))
        return;
    TasarmHazrla1Click();
    ShowMsg(QStringLiteral("Gerekli Değişiklikleri Yaptıktan Sonra Tasarımı Kaydetmeyi Unutmayınız"));
}

void TFRaporTas::BtnAlanSecClick()
{
    SQLOlutur2Click();
}

void TFRaporTas::BitBtn1Click()
{
    if (tableCB->count() == 0) TableCBDropDown();
    const QString table = ChosenTable();
    if (tableCB->findText(table, Qt::MatchFixedString) < 0) return;
    if (!Confirm(QStringLiteral("Tablo Yapısı Tasarım Alanına Yazdırılacaktır ; Emin misiniz ?"))) return;
    std::unique_ptr<db::Dataset> probe =
        OpenQuery(QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] WHERE 1=0"));
    QStringList lines{table, QString(), QString(), QStringLiteral("Field Name          Field Type "),
                      QStringLiteral("---------------     ------------")};
    // Each field gives one line, with the name padded to 15 characters and then its type; a string
    // field of size 20 is listed as "String(20)".
    for (int i = 0; i < probe->fieldCount(); ++i) {
        const db::Field& field = probe->field(i);
        QString type;
        switch (field.kind()) {
        case db::FieldKind::String:
            type = QStringLiteral("String(%1)").arg(field.size());
            break;
        case db::FieldKind::Date:
        case db::FieldKind::Time:
        case db::FieldKind::DateTime:
            type = QStringLiteral("Date");
            break;
        case db::FieldKind::AutoInc:
            type = QStringLiteral("AutoNumber");
            break;
        case db::FieldKind::Unknown:
            type = QStringLiteral("UnKnown");
            break;
        default:
            type = db::fieldKindName(field.kind());
        }
        lines << field.name().leftJustified(15) + QStringLiteral(" :  ") + type;
    }
    // The listing replaces the whole editor text, with the table name as its first line.
    MM->setPlainText(lines.join(u'\n'));
}

void TFRaporTas::cb1Click()
{
    MM->setLineWrapMode(cb1->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void ShowLegacyDesigner(const QString& CommandText)
{
    if (!FRaporTas) FRaporTas = new TFRaporTas(QApplication::activeWindow());
    // Frees the designer on every way out, including an exception from ShowModal, so the next call
    // builds a new form with an empty editor.
    struct TFree
    {
        ~TFree()
        {
            delete FRaporTas;
            FRaporTas = nullptr;
        }
    } free;
    // In an empty editor the appended text starts on the first line, which is where SqlLine looks
    // for the statement.
    FRaporTas->MM->appendPlainText(CommandText);
    FRaporTas->ShowModal();
}
