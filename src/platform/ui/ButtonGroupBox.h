#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QAbstractButton;
class QVBoxLayout;

namespace ui {

// A captioned box with a column of item buttons (the base of the radio and
// check groups). Items are addressed by index in the order added.
class ButtonGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    int count() const { return int(m_items.size()); }
    QString itemCaption(int index) const;
    void setItemCaption(int index, const QString& caption);
    QStringList itemCaptions() const;

protected:
    explicit ButtonGroupBox(const QString& caption, QWidget* parent);
    // Takes Button as the next item.
    void appendItem(QAbstractButton* button);
    QAbstractButton* item(int index) const { return m_items.at(index); }

private:
    QVBoxLayout* m_layout;
    QList<QAbstractButton*> m_items;
};

} // namespace ui
