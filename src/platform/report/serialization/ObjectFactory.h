#pragma once

#include <QString>
#include <QStringList>

class QObject;

namespace report {

class ReportObject;
class ReportPage;

// Design element names and the classes they stand for.
ReportPage* createPage(const QString& tagName, QObject* parent);
ReportObject* createObject(const QString& tagName, QObject* parent);
QStringList pageTagNames();
QStringList objectTagNames();

} // namespace report
