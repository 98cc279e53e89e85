#pragma once

#include <QObject>

namespace report {

// Base of everything a design holds (pages, bands, objects). The name is the
// QObject's objectName; designs find components by it.
class ReportComponent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible)

public:
    explicit ReportComponent(QObject* parent = nullptr) : QObject(parent) {}

    QString name() const { return objectName(); }
    void setName(const QString& name) { setObjectName(name); }

    // The element name of the component in design files.
    virtual QString tagName() const = 0;

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

private:
    bool m_visible = true;
};

} // namespace report
