#pragma once

#include <QLineEdit>
#include <QList>

class QToolButton;

namespace ui {

// A text editor with buttons at its right edge, each with a caption and a
// hint; buttonClicked gives the index of the pressed one (in the order added).
class ButtonEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ButtonEdit(QWidget* parent = nullptr);

    // The new button's index.
    int addButton(const QString& caption, const QString& hint = {});
    int buttonCount() const { return int(m_buttons.size()); }
    QString buttonCaption(int index) const;
    void setButtonCaption(int index, const QString& caption);
    QString buttonHint(int index) const;
    void setButtonHint(int index, const QString& hint);

signals:
    void buttonClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutButtons();

    QList<QToolButton*> m_buttons;
};

} // namespace ui
