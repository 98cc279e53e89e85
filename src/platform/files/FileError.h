#pragma once

#include <QString>

#include <stdexcept>

namespace files {

// A file the program refused or failed to open or write; the message names it.
class FileError : public std::runtime_error
{
public:
    enum class Kind
    {
        Refused, // a link on the way, or a name that is not a bare name
        Failed   // the system could not write it
    };

    FileError(Kind kind, const QString& path, const QString& message);

    Kind kind() const { return m_kind; }
    bool refused() const { return m_kind == Kind::Refused; }
    QString path() const { return m_path; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    Kind m_kind;
    QString m_path;
};

} // namespace files
