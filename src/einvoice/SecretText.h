#pragma once

#include <QString>

class QDebug;

// A password or access code held in memory. It never turns into text on its
// own: the clear value is only available through reveal(), for the request
// that needs it. Debug output shows asterisks. The characters are overwritten
// when the value is replaced or released.
class SecretText
{
public:
    SecretText() = default;
    explicit SecretText(const QString& value) : m_value(value) {}
    SecretText(const SecretText& other) = default;
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(const SecretText& other);
    SecretText& operator=(SecretText&& other) noexcept;
    ~SecretText() { wipe(); }

    const QString& reveal() const { return m_value; }
    bool isEmpty() const { return m_value.isEmpty(); }
    void clear();

    friend bool operator==(const SecretText& a, const SecretText& b) { return a.m_value == b.m_value; }

private:
    void wipe() noexcept;

    QString m_value;
};

QDebug operator<<(QDebug debug, const SecretText& secret);
