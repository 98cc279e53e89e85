#pragma once

#include "platform/report/expressions/ExpressionContext.h"
#include "platform/report/expressions/FunctionRegistry.h"
#include "platform/report/model/ReportPage.h"
#include "platform/report/model/ReportStyle.h"
#include "platform/text/FormatSettings.h"

#include <QHash>
#include <QObject>
#include <memory>

namespace report {

class DataSet;
class PreparedReport;
class ProgressListener;

// A report: its design (pages with bands and objects, declared variables),
// the data sets and host functions it runs with, and its last prepared pages.
class Report : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString description READ description WRITE setDescription)

public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    // ---- Design
    QString name() const { return objectName(); }
    void setName(const QString& name) { setObjectName(name); }
    QString description() const { return m_description; }
    void setDescription(const QString& s) { m_description = s; }
    // Where the design came from; not part of the design.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& path) { m_fileName = path; }

    QList<ReportPage*> pages() const;
    ReportPage* addPage(const QString& name = {});
    DotMatrixPage* addDotMatrixPage(const QString& name = {});
    // Removes pages and variables; data sets, functions and callbacks stay.
    void clear();
    // Replaces this design by other's (other is left empty).
    void takeDesignFrom(Report& other);

    // A page, band or object by name (case-insensitive); nullptr when none.
    ReportComponent* findComponent(const QString& name) const;
    template <class T> T* findObject(const QString& name) const
    {
        return qobject_cast<T*>(findComponent(name));
    }

    // Named styles (case-insensitive names).
    QList<ReportStyle*> styles() const;
    ReportStyle* style(const QString& name) const;
    // Adds a style, or returns the one of that name.
    ReportStyle* addStyle(const QString& name);

    // Declared variables: each value is an expression ("'text'", "12", "<DS."F">").
    const QList<QPair<QString, QString>>& variables() const { return m_variables; }
    bool hasVariable(const QString& name) const;
    QString variable(const QString& name) const;
    void setVariable(const QString& name, const QString& expression);
    void removeVariable(const QString& name);
    // A text as an expression literal: 'it''s'.
    static QString quoted(const QString& text);

    // ---- Run-time
    // Binds a data set under a name the design uses (nullptr unbinds).
    void setDataSet(const QString& name, DataSet* dataSet);
    DataSet* dataSet(const QString& name) const;
    QStringList dataSetNames() const;

    FunctionRegistry& functions() { return m_functions; }
    const FunctionRegistry& functions() const { return m_functions; }
    void setVariableCallback(VariableCallback callback) { m_variableCallback = std::move(callback); }
    const VariableCallback& variableCallback() const { return m_variableCallback; }

    const text::FormatSettings& formatSettings() const { return m_formatSettings; }
    void setFormatSettings(const text::FormatSettings& fs) { m_formatSettings = fs; }

    // Printer for print(); empty means the print dialog asks.
    QString printerName() const { return m_printerName; }
    void setPrinterName(const QString& name) { m_printerName = name; }

    // ---- Design files (our XML form, optionally gzip-compressed)
    QByteArray saveToBytes(bool compressed = false) const;
    // Throws DesignError; the report is unchanged when loading fails.
    void loadFromBytes(const QByteArray& bytes);
    void saveToFile(const QString& path, bool compressed = false) const;
    void loadFromFile(const QString& path);

    // ---- Preparing
    // Lays the bands out into pages. False when cancelled (no pages are kept);
    // throws ReportError (with the object's name) on a failing expression.
    bool prepare(ProgressListener* listener = nullptr);
    // Asks a running prepare to stop.
    void cancel() { m_cancelRequested = true; }
    bool cancelRequested() const { return m_cancelRequested; }

    std::shared_ptr<const PreparedReport> preparedReport() const { return m_prepared; }
    bool hasPreparedPages() const;
    void clearPrepared();

private:
    QString m_description;
    QString m_fileName;
    QList<QPair<QString, QString>> m_variables;
    QHash<QString, DataSet*> m_dataSets;
    QStringList m_dataSetOrder;
    FunctionRegistry m_functions;
    VariableCallback m_variableCallback;
    text::FormatSettings m_formatSettings;
    QString m_printerName;
    bool m_cancelRequested = false;
    std::shared_ptr<const PreparedReport> m_prepared;
};

} // namespace report
