/*
 * Stores how a memo's values are to be formatted; it formats nothing itself and checks no setting.
 * The kind says how the format string is to be read, so the two must be changed together.
 */
#pragma once

#include "platform/report/model/Enums.h"

#include <QObject>

namespace report {

// How a memo formats the values of its expressions. Empty separators mean the
// report's locale.
class DisplayFormat : public QObject
{
    Q_OBJECT
    Q_PROPERTY(report::DisplayKind kind READ kind WRITE setKind)
    Q_PROPERTY(QString formatString READ formatString WRITE setFormatString)
    Q_PROPERTY(QString decimalSeparator READ decimalSeparator WRITE setDecimalSeparator)
    Q_PROPERTY(QString thousandSeparator READ thousandSeparator WRITE setThousandSeparator)

public:
    using QObject::QObject;

    DisplayKind kind() const { return m_kind; }
    void setKind(DisplayKind kind) { m_kind = kind; }
    QString formatString() const { return m_formatString; }
    void setFormatString(const QString& s) { m_formatString = s; }
    QString decimalSeparator() const { return m_decimalSeparator; }
    void setDecimalSeparator(const QString& s) { m_decimalSeparator = s; }
    QString thousandSeparator() const { return m_thousandSeparator; }
    void setThousandSeparator(const QString& s) { m_thousandSeparator = s; }

    // True for a new object, whose kind is Text and whose format string is empty. The separators
    // are not looked at: setting only a decimal separator leaves this true.
    bool isDefault() const { return m_kind == DisplayKind::Text && m_formatString.isEmpty(); }

private:
    DisplayKind m_kind = DisplayKind::Text;
    QString m_formatString;
    QString m_decimalSeparator;
    QString m_thousandSeparator;
};

} // namespace report
