#pragma once

#include "forms/list/StdDev.h"

class QLabel;

// The configuration table editor: the CONFIG rows of the configuration store.
// Posted rows join the cache; closing empties it, so the next reads see the edits.
class TFConfig : public TFStdDev
{
    Q_OBJECT

public:
    explicit TFConfig(QWidget* Owner = nullptr);

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void tDBGAfterPost(db::Dataset& DataSet);

    QLabel* LDatabase;
};
