#pragma once

#include "forms/base/FormMLU.h"

#include <QImage>
#include <QPointer>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TFStdBelge;
namespace imaging {
class SaneLibrary;
class SaneScanner;
} // namespace imaging

// The scanning window: scans a page from a SANE device into the documents
// window's folder as a JPEG. One shared instance "FStdBelgeTara", freed when
// it closes.
class TFStdBelgeTara : public TFormML
{
    Q_OBJECT

public:
    explicit TFStdBelgeTara(QWidget* Owner = nullptr);
    ~TFStdBelgeTara() override;

    // Fills the scanner list with the devices; the first one is selected.
    void RefreshScanners();
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    // Scans at 100 dpi with a progress window, crops against white and
    // proposes the next form name.
    void btntaraClick();
    // The device's options.
    void BtnAyarClick();
    // Saves the picture as "<name>.jpg" into the documents folder.
    void btnkaydetClick();
    void btnKapatClick();
    void Label7Click();

    // The documents window whose folder, table and record the scans go to.
    QPointer<TFStdBelge> Documents;
    // The chosen device (opened on first use); without one the refusal.
    imaging::SaneScanner& Scanner();
    // The scanned picture, cropped.
    const QImage& Picture() const { return FPicture; }

    QLabel* Label7;
    QComboBox* CB_TARAYICISec;
    QPushButton* btntara;
    QPushButton* BtnAyar;
    QPushButton* btnkaydet;
    QPushButton* btnKapat;
    QLineEdit* EFormAdi;
    QTabWidget* PageControl1;
    QLabel* Hedef;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    QString SelectedDevice() const;
    void ShowPicture();

    std::unique_ptr<imaging::SaneLibrary> FLibrary;
    std::unique_ptr<imaging::SaneScanner> FScanner;
    QString FScannerName;
    QImage FPicture;
};
