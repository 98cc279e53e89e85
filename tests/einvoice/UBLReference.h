#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The UBL-TR reference data (schemas, schematron, samples) when it is present
// beside the checkout; nothing of it is copied into the project.
namespace ublreference {

// The folder, or empty when it is absent.
QString folder();
QByteArray readFile(const QString& relativePath);
QStringList samples(const QString& relativeFolder);

// Output of a tool run on a document written to a temporary file; exitCode -1
// when the tool could not start.
struct ToolRun
{
    int exitCode = -1;
    QString output;
};
// xmllint --schema <schema> against the document.
ToolRun validate(const QByteArray& document, const QString& schemaRelativePath);
// xsltproc with the compiled schematron; prints nothing when every rule holds.
ToolRun schematron(const QByteArray& document);

} // namespace ublreference
