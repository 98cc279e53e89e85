#pragma once

#include <QString>

#include <stdexcept>

namespace stop {

// Stops the current action with a text the user reads: the window that ran
// the action catches it (or the application shows it in the error message
// dialog) and stays open. what() is the text in UTF-8.
class UserError : public std::runtime_error
{
public:
    explicit UserError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}

    const QString& text() const noexcept { return m_text; }

private:
    QString m_text;
};

} // namespace stop
