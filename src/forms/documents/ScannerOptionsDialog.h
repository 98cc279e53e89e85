#pragma once

#include <QDialog>
#include <QList>

namespace imaging {
class SaneScanner;
}

// The settings of a scanner: one editor per settable option of the device
// (SANE has no dialog of its own). OK sets the changed values on the device.
class TScannerOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    TScannerOptionsDialog(imaging::SaneScanner& Scanner, QWidget* Parent = nullptr);

    // Sets every changed value on the device; a refused value is shown.
    void Apply();

private:
    struct Editor
    {
        QString name;
        QWidget* widget;
        QVariant initial;
    };
    QVariant ValueOf(const Editor& E) const;

    imaging::SaneScanner& FScanner;
    QList<Editor> FEditors;
};
