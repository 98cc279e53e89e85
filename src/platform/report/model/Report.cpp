/*
 * Keeps a report's design in the Qt object tree and runs it into prepared pages. Pages and styles
 * are direct children found by type, so no second list has to be kept in step; variables and data
 * sets sit in plain containers. Names are matched without regard to case. Loading runs from
 * loadFromFile through loadFromBytes to takeDesignFrom, which replaces the whole design at once,
 * and prepare stores a result only when the engine returns one.
 */
#include "platform/report/model/Report.h"

#include "platform/files/FileError.h"
#include "platform/files/SafeFileWriter.h"

#include "platform/report/ReportError.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/engine/ReportEngine.h"
#include "platform/report/model/ComponentNames.h"
#include "platform/report/serialization/DesignReader.h"
#include "platform/report/serialization/DesignWriter.h"

#include <QFile>

namespace report {

Report::Report(QObject* parent) : QObject(parent), m_formatSettings(text::FormatSettings::turkish()) {}

Report::~Report() = default;

QList<ReportPage*> Report::pages() const
{
    return findChildren<ReportPage*>(QString(), Qt::FindDirectChildrenOnly);
}

ReportPage* Report::addPage(const QString& name)
{
    // The report is the parent, so it deletes the page; callers get a borrowed pointer. A given
    // name is used as it stands, with no check for duplicates.
    auto* page = new ReportPage(this);
    page->setName(name.isEmpty() ? freeComponentName(this, QStringLiteral("Page")) : name);
    return page;
}

DotMatrixPage* Report::addDotMatrixPage(const QString& name)
{
    auto* page = new DotMatrixPage(this);
    page->setName(name.isEmpty() ? freeComponentName(this, QStringLiteral("Page")) : name);
    return page;
}

QList<ReportStyle*> Report::styles() const
{
    return findChildren<ReportStyle*>(QString(), Qt::FindDirectChildrenOnly);
}

ReportStyle* Report::style(const QString& name) const
{
    for (ReportStyle* s : styles())
        if (s->name().compare(name, Qt::CaseInsensitive) == 0) return s;
    return nullptr;
}

ReportStyle* Report::addStyle(const QString& name)
{
    if (ReportStyle* existing = style(name)) return existing;
    auto* s = new ReportStyle(this);
    s->setObjectName(name);
    return s;
}

void Report::clear()
{
    // pages() returns a separate list, so it stays valid while each deleted page removes itself
    // from the report's children.
    qDeleteAll(pages());
    qDeleteAll(styles());
    m_variables.clear();
    m_description.clear();
    setObjectName(QString());
    clearPrepared();
}

void Report::takeDesignFrom(Report& other)
{
    clear();
    setObjectName(other.objectName());
    m_description = other.m_description;
    m_variables = other.m_variables;
    // Changing the parent moves the same objects over, so pointers to them stay valid. They must
    // leave before other.clear(), which deletes whatever other still holds.
    for (ReportStyle* style : other.styles())
        style->setParent(this);
    for (ReportPage* page : other.pages())
        page->setParent(this);
    other.clear();
}

ReportComponent* Report::findComponent(const QString& name) const
{
    // This search is recursive, unlike pages(), so it reaches bands and objects. Styles are not
    // ReportComponents and are not found here.
    const auto all = findChildren<ReportComponent*>();
    for (ReportComponent* c : all)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

bool Report::hasVariable(const QString& name) const
{
    for (const auto& v : m_variables)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString Report::variable(const QString& name) const
{
    for (const auto& v : m_variables)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0) return v.second;
    // An undeclared name gives the same empty text as a variable with an empty expression;
    // hasVariable tells them apart.
    return {};
}

void Report::setVariable(const QString& name, const QString& expression)
{
    for (auto& v : m_variables) {
        if (v.first.compare(name, Qt::CaseInsensitive) == 0) {
            // An existing variable keeps its position and the spelling it was declared with.
            v.second = expression;
            return;
        }
    }
    m_variables.append({name, expression});
}

void Report::removeVariable(const QString& name)
{
    m_variables.removeIf([&](const auto& v) { return v.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QString Report::quoted(const QString& text)
{
    // Inner quotes are doubled before the outer ones are added, so a text of one quote becomes
    // four.
    return QLatin1Char('\'') + QString(text).replace(QLatin1String("'"), QLatin1String("''")) +
           QLatin1Char('\'');
}

void Report::setDataSet(const QString& name, DataSet* dataSet)
{
    const QString key = name.toUpper();
    // Removing the old entry first avoids duplicates and moves a rebound name to the end: binding
    // Orders, Items, then ORDERS lists Items, ORDERS.
    m_dataSetOrder.removeIf([&](const QString& n) { return n.toUpper() == key; });
    if (!dataSet) {
        m_dataSets.remove(key);
        return;
    }
    // Only the pointer is stored and the report does not delete it, so the data set must outlive
    // its binding.
    m_dataSets.insert(key, dataSet);
    m_dataSetOrder.append(name);
}

DataSet* Report::dataSet(const QString& name) const
{
    return m_dataSets.value(name.toUpper());
}

QStringList Report::dataSetNames() const
{
    return m_dataSetOrder;
}

QByteArray Report::saveToBytes(bool compressed) const
{
    return writeDesign(*this, compressed);
}

void Report::loadFromBytes(const QByteArray& bytes)
{
    // Reading into a temporary keeps this design intact if readDesign throws.
    Report loaded;
    readDesign(bytes, loaded);
    takeDesignFrom(loaded);
}

void Report::saveToFile(const QString& path, bool compressed) const
{
    try {
        files::SafeFileWriter::write(path, saveToBytes(compressed));
    } catch (const files::FileError& e) {
        throw ReportError(e.message());
    }
}

void Report::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DesignError(
            QStringLiteral("Report design cannot be read: %1 (%2)").arg(path, file.errorString()));
    loadFromBytes(file.readAll());
    // Set last, so a failed load keeps the previous file name.
    m_fileName = path;
}

bool Report::prepare(ProgressListener* listener)
{
    // A cancel() made before this call is forgotten.
    m_cancelRequested = false;
    // Old pages go first, so a cancelled or failed run leaves none behind.
    clearPrepared();
    ReportEngine engine(*this, listener);
    std::unique_ptr<PreparedReport> result = engine.run();
    m_cancelRequested = false;
    if (!result) return false;
    m_prepared = std::move(result);
    return true;
}

bool Report::hasPreparedPages() const
{
    return m_prepared && !m_prepared->isEmpty();
}

void Report::clearPrepared()
{
    // Drops only this report's share; a preview holding the pointer keeps its pages.
    m_prepared.reset();
}

} // namespace report
