#pragma once

#include "forms/list/StdDev.h"

// The constants editor over OPTIONS of the setup database: the values the
// constants combos of the list forms offer, one section per combo. A new
// constant belongs to the section of the combo that opened the list.
class TFSabitler : public TFStdDev
{
    Q_OBJECT

public:
    explicit TFSabitler(QWidget* Owner = nullptr);

    // A new constant: the current section, active, not deleted, created now.
    void tDBGNewRecord(db::Dataset& DataSet);
    // An empty value takes the name; an edited constant is stamped MODIFIED.
    void tDBGBeforePost(db::Dataset& DataSet);
};
