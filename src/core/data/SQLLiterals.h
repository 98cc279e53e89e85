#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Literal builders for SQL text in the dialect of the connection mode and
// small date helpers.

QString QuotedSQL(const QString& Text);
QString SQLDateValue(const QDate& Date);
QString SQLDateValue(const QDateTime& Date);
QString SQLDateTimeValue(const QDateTime& DateTime);
QString SQLTimeLiteral(const QString& Format, const QTime& Time);

QDate ParseDDMMYYYY(const QString& Text);
QDate FirstDayOfMonth(const QDate& Date);
QDate LastDayOfMonth(const QDate& Date);
QDate FirstDayOfYear(const QDate& Date);
QDate LastDayOfYear(const QDate& Date);
