#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// Base of the report engine's errors; message() is the text shown to the user.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A design that cannot be read; the message names the element and its line.
class DesignError : public ReportError
{
public:
    using ReportError::ReportError;
};

// An expression that cannot be parsed or evaluated.
class ExpressionError : public ReportError
{
public:
    using ReportError::ReportError;
};

} // namespace report
