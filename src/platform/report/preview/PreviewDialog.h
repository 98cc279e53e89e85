#pragma once

#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace report {

class PreparedReport;
class PreviewWidget;

// A window around the preview: first/previous/next/last page, a page number
// box, zoom out/in by 0.25 with a zoom box, print and PDF export.
class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PreviewDialog(std::shared_ptr<const PreparedReport> prepared, QWidget* parent = nullptr);

    PreviewWidget* preview() const { return m_preview; }
    // Printer for "Yazdır"; empty means the print dialog asks.
    void setPrinterName(const QString& name) { m_printerName = name; }
    void setDocumentTitle(const QString& title);

    // "25%" .. "200%", "Sayfa Genişliği", "Tam Sayfa".
    static QStringList zoomEntries();
    // A typed zoom: "%" and blanks removed, divided by 100; nullopt when no number.
    static std::optional<double> parseZoomText(const QString& text);
    // The zoom as the box shows it: "125%".
    static QString zoomText(double zoom);

private:
    QToolButton* addButton(const QString& objectName, const QString& caption);
    void buildToolBar();
    void showPage(int page, int pageCount);
    void showZoom(double zoom);
    void pageBoxEntered();
    void zoomBoxActivated(int index);
    void zoomBoxEntered();
    void print();
    void exportPdf();

    PreviewWidget* m_preview;
    QLineEdit* m_pageBox = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QWidget* m_toolBar = nullptr;
    QString m_printerName;
    QString m_title;
};

} // namespace report
