// Records from spreadsheet rows on the clipboard.
#include "forms/list/StdDev.h"

#include "core/data/DDSet.h"
#include "core/data/SQLHelpers.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/schema/DMSetupTablo.h"
#include "core/windows/WaitForms.h"
#include "forms/list/PasteRows.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/stop/SilentAbort.h"
#include "platform/stop/UserError.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QScopeGuard>
#include <stdexcept>

namespace {

// Turns clipboard text into records of the list dataset or, while record lines are shown, of the
// line grid's dataset. ExceldenOku asks its questions, splits the text and hands each line to one
// PasteRun, which matches cells to fields by header or by column order and saves the record before
// the next line is taken. List rows go through the form's own add and save actions, line rows are
// appended and posted directly. The first failure ends the paste by exception, and nothing here
// takes back the rows saved before it.
[[noreturn]] void fail(const QString& Text)
{
    throw stop::UserError(Translate(Text));
}

// The field a header names: by name, by display label, by a view column's caption.
db::Field* FindPasteField(db::Dataset& DataSet, grid::GridTableView* View, const QString& Header)
{
    // A field name wins over a label or caption, so a header that is one field's name and
    // another's label goes to the first.
    if (db::Field* field = DataSet.findField(Header)) return field;
    for (int i = 0; i < DataSet.fieldCount(); ++i)
        if (DataSet.field(i).displayLabel() == Header) return &DataSet.field(i);
    if (View)
        for (grid::GridColumn* column : View->columns().all())
            if (column->caption() == Header) return DataSet.findField(column->fieldName());
    return nullptr;
}

bool isStockHeader(const QString& Header)
{
    return Header == QLatin1String("Stok Adı") || Header == QLatin1String("Stok Kodu");
}

// One paste: the target, its headers and the stock lookup.
class PasteRun
{
public:
    PasteRun(TFStdDev& Form, grid::GridTableView* View, db::Dataset& Target, bool LineGrid)
        : FForm(Form), FView(View), FTarget(Target), FLineGrid(LineGrid)
    {
        // Read once for the whole paste. Without a STOK table FStock stays null and SetStock
        // leaves its cells out.
        if (TableExists(QStringLiteral("STOK"))) FStock = OpenQuery(QStringLiteral("SELECT * FROM STOK"));
    }

    // An empty list is what makes AddLine fill by column order, so this is called only when the
    // first line holds headers.
    void SetHeaders(const QStringList& Headers) { FHeaders = Headers; }

    // The question about headers without a field; asked again only when the list changes.
    void CheckHeaders(int CellCount)
    {
        QString missing;
        // Only headers that have a cell in this row count. With five headers, the fifth unknown, a
        // row of three cells asks nothing and a later row of five does.
        for (int i = 0; i < std::min<int>(CellCount, FHeaders.size()); ++i)
            if (!FindPasteField(FTarget, FView, FHeaders[i]))
                missing += QStringLiteral(", [") + FHeaders[i] + u']';
        if (missing.isEmpty() || missing == FAcceptedMissing) return;
        if (!Confirm(Translate(QStringLiteral(
                         "Aşağıdaki alanlar bulunamadı. Bu alanlar aktarılmadan devam edilsin mi ?")) +
                     QStringLiteral("\n\n") + missing.mid(1)))
            fail(QStringLiteral("Kullanıcı İsteği İle İptal Edildi."));
        FAcceptedMissing = missing;
    }

    void AddLine(const QStringList& Cells, int LineNo)
    {
        // AEkleExecute may return without inserting, for example when inserts are not allowed; the
        // row is then passed over.
        if (!StartRecord()) return;
        try {
            FHeaders.isEmpty() ? FillByColumns(Cells) : FillByHeaders(Cells);
            SaveRecord();
        } catch (const stop::SilentAbort&) {
            // The post error was shown already.
            if (FTarget.isEditing()) FTarget.cancel();
            // Passed on unchanged, so the loop ends without a second message.
            throw;
        } catch (const std::exception& e) {
            if (FTarget.isEditing()) FTarget.cancel();
            throw stop::UserError(Translate(QStringLiteral("Satır")) + QLatin1Char(' ') +
                                  QString::number(LineNo) + QStringLiteral(" : ") +
                                  QString::fromUtf8(e.what()));
        }
    }

private:
    bool StartRecord()
    {
        if (FLineGrid) {
            if (!FForm.RDBDEnter()) throw stop::SilentAbort(); // the header's error was shown
            FTarget.append();
        } else {
            FForm.AEkleExecute();
        }
        // The state is the only sign that a new record was opened, as AEkleExecute returns
        // nothing.
        return FTarget.state() == db::DatasetState::Insert;
    }

    // The save action also runs the required-field check and applies batch updates, which a bare
    // post would not.
    void SaveRecord()
    {
        if (FLineGrid)
            FTarget.post();
        else
            FForm.AKaydetExecute();
    }

    void FillByHeaders(const QStringList& Cells)
    {
        // The shorter count rules: surplus cells are dropped, and fields without a cell keep what
        // the new record gave them.
        for (int i = 0; i < std::min<int>(Cells.size(), FHeaders.size()); ++i) {
            db::Field* field = FindPasteField(FTarget, FView, FHeaders[i]);
            db::Field* stockField = FTarget.findField(QStringLiteral("STOKID"));
            if (isStockHeader(FHeaders[i]) && stockField)
                SetStock(*stockField, Cells[i]);
            else if (field)
                field->setValue(Cells[i]);
        }
    }

    void FillByColumns(const QStringList& Cells)
    {
        QList<db::Field*> fields;
        if (FView && !FView->columns().all().isEmpty()) {
            for (grid::GridColumn* column : FView->columns().visibleColumns())
                fields << FTarget.findField(column->fieldName());
        } else {
            for (int i = 0; i < FTarget.fieldCount(); ++i)
                if (FTarget.field(i).isVisible()) fields << &FTarget.field(i);
        }
        // A column without a field holds its place as null, so later cells stay aligned: cells 1,
        // 2, 3 with no field for the second set the first and third only.
        for (int i = 0; i < std::min<int>(Cells.size(), fields.size()); ++i)
            if (fields[i]) fields[i]->setValue(Cells[i]);
    }

    // The STOK row named by the cell gives its STOKID (into the key field of a lookup field).
    void SetStock(db::Field& StockField, const QString& Name)
    {
        if (!FStock || !FStock->locate(QStringLiteral("ADI"), {Name})) return;
        const QVariant id = FStock->fieldByName(QStringLiteral("STOKID")).value();
        db::Field* target = &StockField;
        // A lookup field shows a value taken through its key, so the id is written to the first
        // key field instead.
        if (const db::LookupDefinition* lookup = StockField.lookup(); lookup && !lookup->keyFields.isEmpty())
            target = FTarget.findField(lookup->keyFields.first());
        if (target) target->setValue(id);
    }

    TFStdDev& FForm;
    grid::GridTableView* FView;
    db::Dataset& FTarget;
    bool FLineGrid;
    std::unique_ptr<db::Dataset> FStock;
    QStringList FHeaders;
    // The last list of missing headers the user agreed to leave out.
    QString FAcceptedMissing;
};

} // namespace

void TFStdDev::AExceldenOkuExecute()
{
    ExceldenOku();
}

void TFStdDev::ExceldenOku()
{
    ExceldenOku(QApplication::clipboard()->text());
}

void TFStdDev::ExceldenOku(const QString& ClipboardText)
{
    if (!Confirm(QStringLiteral("Excelden Kolon Başlıkları ile  Hafızaya Aldığınız Satırları ") +
                 mnuFormCaption->text() + QStringLiteral(" ne  Kopyalacaktır ; Emin misiniz ?")))
        return;
    // Decided once, so all rows go to the same target.
    const bool lineGrid = RecordLinesShown();
    grid::GridTableView* view = lineGrid ? RDBD.data() : DBG;
    db::Dataset* target = lineGrid ? (view ? view->dataset() : nullptr) : static_cast<db::Dataset*>(tGrid);
    if (!target) return;
    const QStringList lines = SplitPasteLines(ClipboardText);
    if (lines.isEmpty())
        fail(QStringLiteral("Önce aktarmak istediğiniz satırları excelden kolon başlıkları ile birlikte "
                            "hafızaya kopyalayınız!"));
    const bool withHeaders = Confirm(QStringLiteral("İlk satırda kolon başlıkları var mı?"));
    if (!target->isActive()) target->open();
    PasteRun run(*this, view, *target, lineGrid);
    ShowWaitForm(QStringLiteral("Excelden Veriler Okunuyor"));
    // Hides the wait window on an exception too, including a refusal in CheckHeaders.
    const auto hideWait = qScopeGuard(HideWaitForm);
    if (withHeaders) run.SetHeaders(SplitPasteLine(lines.first()));
    for (int i = withHeaders ? 1 : 0; i < lines.size(); ++i) {
        const QStringList cells = SplitPasteLine(lines[i]);
        if (withHeaders) run.CheckHeaders(int(cells.size()));
        run.AddLine(cells, i + 1);
        UpdateWaitForm(QStringLiteral("Excelden Satırlar Alınıyor ") + QString::number(i + 1) + u'/' +
                       QString::number(lines.size()));
        // Lets the wait window repaint between rows; other queued events run here as well.
        QCoreApplication::processEvents();
    }
}
