#pragma once

#include "platform/grid/print/PageSettings.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace report {
class PreparedReport;
}

namespace grid {

class GridTableView;

// Prints a grid view as it shows it (visible columns in their order, every
// record in the view's order, the footer summaries when the footer shows) on
// prepared pages of the report engine: preview, printer, PDF. The page
// header and footer texts fill "[Page #]" and the rest (expandPageText); the
// title opens the first page; shrinkToWidth scales wide columns to the page.
class GridPrintLink : public QObject
{
    Q_OBJECT

public:
    explicit GridPrintLink(GridTableView* view = nullptr, QObject* parent = nullptr);
    ~GridPrintLink() override;

    GridTableView* view() const { return m_view; }
    void setView(GridTableView* view) { m_view = view; }
    PageSettings& pageSettings() { return m_settings; }
    const PageSettings& pageSettings() const { return m_settings; }
    void setPageSettings(const PageSettings& settings) { m_settings = settings; }

    // Runs before every preview (e.g. to set the paper from a setting).
    std::function<void(GridPrintLink& link)> beforePreview;

    // The pages; printed is the moment the date and time texts show.
    std::shared_ptr<report::PreparedReport>
    prepare(const QDateTime& printed = QDateTime::currentDateTime()) const;
    // Modal preview (after beforePreview).
    void preview(QWidget* parent = nullptr);
    // To the named printer (empty: the print dialog chooses); false when cancelled.
    bool print(const QString& printerName = {}, QWidget* parent = nullptr);
    // Throws GridExportError when the file cannot be written.
    void exportPdf(const QString& path);
    // The page-setup dialog; true when accepted (the settings changed).
    bool pageSetup(QWidget* parent = nullptr);

private:
    QPointer<GridTableView> m_view;
    PageSettings m_settings;
};

} // namespace grid
