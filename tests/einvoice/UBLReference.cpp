/*
 * Runs xmllint and xsltproc on documents held in memory, against reference data that may lie
 * beside the checkout. Both checks go through one runner, which writes the document to a temporary
 * file and starts the tool inside the reference folder. Callers should test folder() for emptiness
 * first, since the relative paths depend on it.
 */
#include "UBLReference.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

namespace ublreference {

namespace {

ToolRun run(const QString& program, const QStringList& arguments, const QByteArray& document)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/ubltr-XXXXXX.xml"));
    // A default ToolRun carries exitCode -1, which callers read as the tool not having run.
    if (!file.open()) return {};
    file.write(document);
    // The tool opens the file by name, so buffered bytes must reach it before the process starts.
    file.flush();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder());
    process.start(program, arguments + QStringList{file.fileName()});
    // A run that exceeds 60 seconds also returns -1, just like a tool that did not start.
    if (!process.waitForStarted() || !process.waitForFinished(60000)) return {};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

} // namespace

QString folder()
{
    const QString source = QStringLiteral(KORVANA_PROJECT_DIR);
    // The README.md marks a usable folder, and the nearer candidate wins.
    for (const QString& candidate : {source + QStringLiteral("/../shared/reference/ubl-tr"),
                                     source + QStringLiteral("/../../shared/reference/ubl-tr")})
        if (QFile::exists(candidate + QStringLiteral("/README.md"))) return QDir(candidate).canonicalPath();
    return {};
}

QByteArray readFile(const QString& relativePath)
{
    QFile f(folder() + QLatin1Char('/') + relativePath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList samples(const QString& relativeFolder)
{
    QStringList names = QDir(folder() + QLatin1Char('/') + relativeFolder)
                            .entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (QString& n : names)
        n = relativeFolder + QLatin1Char('/') + n;
    return names;
}

ToolRun validate(const QByteArray& document, const QString& schemaRelativePath)
{
    return run(QStringLiteral("xmllint"),
               {QStringLiteral("--noout"), QStringLiteral("--schema"), schemaRelativePath}, document);
}

ToolRun schematron(const QByteArray& document)
{
    ToolRun r = run(QStringLiteral("xsltproc"),
                    {QStringLiteral("schematron/azizkazdal-xslt1/EInvoiceSchematronControl.xsl")}, document);
    // The stylesheet writes an XML declaration and then one line per failed rule.
    r.output = r.output.remove(QStringLiteral("<?xml version=\"1.0\"?>")).trimmed();
    return r;
}

} // namespace ublreference
