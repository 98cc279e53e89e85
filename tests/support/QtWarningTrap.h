#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

// Collects the warnings (and worse) Qt prints while it is alive; other
// messages go on to the handler installed before. The offscreen platform's
// notes on what it cannot do are not faults of the code under test: they are
// dropped.
class QtWarningTrap
{
public:
    QtWarningTrap() : m_previous(qInstallMessageHandler(&QtWarningTrap::handle)) { current() = this; }
    ~QtWarningTrap()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QtWarningTrap(const QtWarningTrap&) = delete;
    QtWarningTrap& operator=(const QtWarningTrap&) = delete;

    const QStringList& warnings() const { return m_warnings; }

private:
    static QtWarningTrap*& current()
    {
        static QtWarningTrap* trap = nullptr;
        return trap;
    }
    static bool isPlatformNote(const QString& Text)
    {
        return Text.startsWith(QLatin1String("This plugin does not support"));
    }
    static void handle(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
    {
        QtWarningTrap* trap = current();
        if (trap && Type != QtDebugMsg && Type != QtInfoMsg) {
            if (!isPlatformNote(Text)) trap->m_warnings << Text;
            return;
        }
        if (trap && trap->m_previous) trap->m_previous(Type, Context, Text);
    }

    QtMessageHandler m_previous;
    QStringList m_warnings;
};

} // namespace testsupport
