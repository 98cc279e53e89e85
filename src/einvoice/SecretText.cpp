/*
 * Replaces, moves and erases the held secret; both assignments and clear() go through wipe()
 * first, so the old characters are overwritten before their buffer is let go.
 */
#include "einvoice/SecretText.h"

#include <QDebug>
#include <algorithm>

SecretText::SecretText(SecretText&& other) noexcept : m_value(std::move(other.m_value)) {}

SecretText& SecretText::operator=(const SecretText& other)
{
    // Without this check, assigning a value to itself would wipe the very characters it is about
    // to keep.
    if (this != &other) {
        wipe();
        m_value = other.m_value;
    }
    return *this;
}

SecretText& SecretText::operator=(SecretText&& other) noexcept
{
    if (this != &other) {
        wipe();
        m_value = std::move(other.m_value);
    }
    return *this;
}

void SecretText::clear()
{
    wipe();
    m_value.clear();
}

// Copies share their characters; only the last holder overwrites them.
void SecretText::wipe() noexcept
{
    // Testing isDetached() first also keeps data() from making a fresh copy and blanking that
    // instead.
    if (m_value.isEmpty() || !m_value.isDetached()) return;
    std::fill(m_value.data(), m_value.data() + m_value.size(), QChar(u'\0'));
}

QDebug operator<<(QDebug debug, const SecretText& secret)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << (secret.isEmpty() ? "SecretText()" : "SecretText(****)");
    return debug;
}
