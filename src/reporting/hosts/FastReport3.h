#pragma once

#include "reporting/settings/ReportingGlobals.h"

#include "reporting/hosts/ReportHost.h"

// The first-generation report host: one global instance (FFastReport3) for
// the file report chooser, the legacy query form, the data module's runners
// and the text engine's screen II output. Carries one record id.
class TFFastReport3 : public TReportHost
{
    Q_OBJECT

public:
    explicit TFFastReport3(QWidget* Parent = nullptr);
    ~TFFastReport3() override;

    // Creates FFastReport3 when there is none, then stores the record id.
    static void PrepareForm(int ACurrentRecordId);

    int CurrentRecordId() const { return FCurrentRecordId; }

protected:
    void RegisterScriptFunctions() override;
    void frBeginDoc() override;
    TTemplateDesignTexts LayoutTexts() const override;
    TTemplateLayoutState& LayoutState() const override;

private:
    int FCurrentRecordId = 0;
};

// FFastReport3: rows of reporting/settings/ReportingGlobals.def.

// Frees FFastReport3 (when there is one) and clears the global.
void FreeFastReport3();
