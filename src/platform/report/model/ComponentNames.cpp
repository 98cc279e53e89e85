/*
 * Finds the top of a component tree and picks an unused numbered name in it.
 */
#include "platform/report/model/ComponentNames.h"

#include <QObject>
#include <QSet>

namespace report {

QObject* designRoot(QObject* component)
{
    while (component->parent())
        component = component->parent();
    return component;
}

QString freeComponentName(QObject* root, const QString& prefix)
{
    QSet<QString> used;
    const auto all = root->findChildren<QObject*>();
    // Names are compared without case: with Memo1 and MEMO2 taken, prefix "Memo" gives Memo3.
    for (QObject* o : all)
        used.insert(o->objectName().toUpper());
    for (int n = 1;; ++n) {
        QString candidate = prefix + QString::number(n);
        if (!used.contains(candidate.toUpper())) return candidate;
    }
}

} // namespace report
