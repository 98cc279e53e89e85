#pragma once

#include "forms/controls/RegCBox.h"

// A drop-down of the installed printers with the default printer selected.
// The names are the spooler's own, those its print jobs accept.
class TCustomPrnComboBox : public TCustomRegistryComboBox
{
    Q_OBJECT

public:
    explicit TCustomPrnComboBox(QWidget* parent = nullptr);

    // The spooler's printers in place of the registry key's sub-keys.
    void ReadList(QStringList& Params) override;
    void Loaded() override;
    // The default printer's name; empty when none is set.
    QString GetDefaultPrinter() const;
};

// The printer combo as placed on forms.
class TPrnComboBox : public TCustomPrnComboBox
{
    Q_OBJECT

public:
    using TCustomPrnComboBox::TCustomPrnComboBox;
};
