/*
 * Carries an error message both as a QString and as the UTF-8 bytes that what() must point to.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace soap {

// Base of every error the SOAP runtime raises.
class SoapError : public std::exception
{
public:
    explicit SoapError(const QString& message = {}) { setMessage(message); }

    QString message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

protected:
    // Sets both forms together so they cannot differ; a pointer obtained from what() earlier must
    // not be used afterwards.
    void setMessage(const QString& message)
    {
        m_message = message;
        m_what = message.toUtf8();
    }

private:
    QString m_message;
    QByteArray m_what;
};

} // namespace soap
