#pragma once

#include "forms/base/SIMPLE.h"

class QTableWidget;
class TKrvReportDesigner;

// "Rapor Görünümleri": the five view slots of a report, each with its caption
// and whether a view is stored in it; the focused row is the chosen slot.
class TFReportingViews : public TFSimple
{
    Q_OBJECT

public:
    explicit TFReportingViews(QWidget* Owner = nullptr);

    // The slot (1..5) chosen with "Tamam", 0 when cancelled. ACurrent (1..5)
    // is focused first.
    static int SelectView(TKrvReportDesigner* ADesigner, int ACurrent);

    void Fill(TKrvReportDesigner* ADesigner, int ACurrent);
    // The focused slot, 1..5.
    int FocusedSlot() const;

    QTableWidget* cxGrid1;
};

// A view slot holds a view when its stream is longer than 10 bytes.
bool ViewStreamPresent(const QByteArray& Stream);
