#pragma once

#include "forms/list/StdDev.h"

// The list of guests staying in the hotel (QFO4_REZKISI, in house, by room
// number), read-only. Opened from a reservation editor its select action
// hands the guest's name and room number to that editor; opened from
// anywhere else it is a plain list form.
class TFKONAKLAYANMISAFIR : public TFStdDev
{
    Q_OBJECT

public:
    explicit TFKONAKLAYANMISAFIR(QWidget* Owner = nullptr);

    void ASecExecute() override;

private:
    void ApplyFieldSettings(db::Dataset& DataSet);
};
