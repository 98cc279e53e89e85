#pragma once

#include "platform/report/data/DataSet.h"

#include <QList>
#include <QVariantList>

namespace report {

// A data set held in memory: fields declared first, then rows of values.
class MemoryDataSet : public DataSet
{
public:
    void addField(const QString& name, FieldKind kind);
    // One value per declared field; throws ReportError on a wrong count.
    void addRow(const QVariantList& values);
    void clearRows();

    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    void setCurrentRow(int row) override { m_current = row; }
    int currentRow() const override { return m_current; }
    int fieldCount() const override { return static_cast<int>(m_fields.size()); }
    QString fieldName(int index) const override { return m_fields.at(index).name; }
    FieldKind fieldKind(int index) const override { return m_fields.at(index).kind; }
    QVariant value(int index) const override;

private:
    struct Field
    {
        QString name;
        FieldKind kind;
    };
    QList<Field> m_fields;
    QList<QVariantList> m_rows;
    int m_current = 0;
};

} // namespace report
