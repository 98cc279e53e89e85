#pragma once

#include "forms/base/FormMLU.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TKrvReportDesigner;
class TfrmFilter;

// "Raporu Yenile": the filter values of a report and, with the output panel,
// the output kind of its runs. "&Raporla" starts a run on a copy of the
// definition and keeps the window open; "&Tasarla" designs the report and
// runs it anew from its stored row.
class TFReportingToolFilter : public TFormML
{
    Q_OBJECT

public:
    explicit TFReportingToolFilter(QWidget* Owner = nullptr);
    ~TFReportingToolFilter() override;

    // True when the window was closed with "Tamam"; the frame's settings are
    // then copied back into AFilter.
    static bool ShowFilterForm(TfrmFilter* AFilter, bool AShowReportFormat);

    // Output panel or "Tamam"/"Vazgeç" panel; the filter frame prepared for
    // AFilter's definition with its settings.
    void Prepare(TfrmFilter* AFilter, bool AShowReportFormat);
    TfrmFilter* Filter() const { return FFilter; }
    TKrvReportDesigner* Designer() const;
    // The checked output kind; -1 when none is checked.
    int SelectedFormat() const;
    void SelectFormat(int AKind);

    void btnRaporlaClick();
    void btnTasarlaClick();

    TfrmFilter* frmFilter1;
    QWidget* pnlFormat;
    QGroupBox* rgFormat;
    QButtonGroup* FormatGroup;
    QPushButton* btnTasarla;
    QPushButton* btnRaporla;
    QPushButton* btnKapat;
    QWidget* pnlOkCancel;
    QPushButton* btnTamam;
    QPushButton* btnVazgec;

private:
    void CreateComponents();
    QWidget* CreateFormatPanel();
    QWidget* CreateOkCancelPanel();

    TfrmFilter* FFilter = nullptr;
    // The GUID of a report designed from this window: run anew after it closes.
    QString FRedesignedId;
};
