/*
 * Divides a view's width among its visible columns and does so again after changes. A
 * ColumnFitter, owned by the view, listens to the model and the viewport; each event restarts the
 * same zero-interval timer, so a burst of changes leads to one fit. That fit measures captions and
 * cells, and fitColumnsToContent computes and applies the widths.
 */
#include "platform/ui/ColumnFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

namespace ui {

void fitColumnsToContent(QHeaderView* Header, int Available,
                         const std::function<int(int Logical)>& ContentWidth)
{
    struct Shown
    {
        int logical;
        int content;
        int width;
    };
    QList<Shown> shown;
    int total = 0;
    qint64 excess = 0;
    for (int visual = 0; visual < Header->count(); ++visual) {
        const int logical = Header->logicalIndex(visual);
        if (logical < 0 || Header->isSectionHidden(logical)) continue;
        const int content = qMax(ContentWidth(logical), Header->minimumSectionSize());
        const int width = qMin(content, ColumnContentLimit);
        shown.append({logical, content, width});
        total += width;
        excess += content - width;
    }
    if (shown.isEmpty()) return;
    // Zero when the columns already need more than Available; they then keep their widths.
    const int spare = qMax(0, Available - total);
    int given = 0;
    for (Shown& s : shown) {
        // With 100 to spare and contents of 350 and 450, both cut to 300, the excess is 200 and
        // the shares are 25 and 75. Without excess, widths of 100 and 300 with 40 to spare grow by
        // 10 and 30.
        const int share = excess > 0 ? int(spare * qint64(s.content - s.width) / excess)
                                     : int(qint64(spare) * s.width / qMax(1, total));
        s.width += share;
        given += share;
    }
    // The divisions round down, so the last shown column takes the leftover pixels and the row
    // fills Available exactly when there was room.
    shown.last().width += spare - given;
    for (const Shown& s : shown)
        if (Header->sectionSize(s.logical) != s.width) Header->resizeSection(s.logical, s.width);
}

namespace {

// Refits its view's columns once control returns to the event loop after a change.
class ColumnFitter : public QObject
{
public:
    explicit ColumnFitter(QAbstractItemView* View) : QObject(View), m_view(View)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &ColumnFitter::fit);
        View->viewport()->installEventFilter(this);
        // Connects to the model the view has at this moment, so the model must be set on the view
        // beforehand.
        if (QAbstractItemModel* model = View->model()) {
            connect(model, &QAbstractItemModel::modelReset, &m_timer, qOverload<>(&QTimer::start));
            connect(model, &QAbstractItemModel::layoutChanged, &m_timer, qOverload<>(&QTimer::start));
            connect(model, &QAbstractItemModel::rowsInserted, &m_timer, qOverload<>(&QTimer::start));
            connect(model, &QAbstractItemModel::rowsRemoved, &m_timer, qOverload<>(&QTimer::start));
            connect(model, &QAbstractItemModel::dataChanged, &m_timer, qOverload<>(&QTimer::start));
        }
        // A stretched last section would override the width computed for it.
        if (QHeaderView* header = headerOf(View)) header->setStretchLastSection(false);
        fit();
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Resize || Event->type() == QEvent::Show) m_timer.start();
        return QObject::eventFilter(Watched, Event);
    }

private:
    static QHeaderView* headerOf(QAbstractItemView* View)
    {
        if (auto* table = qobject_cast<QTableView*>(View)) return table->horizontalHeader();
        if (auto* tree = qobject_cast<QTreeView*>(View)) return tree->header();
        return nullptr;
    }

    void fit()
    {
        QHeaderView* header = m_view ? headerOf(m_view) : nullptr;
        if (!header) return;
        // resizeSection has no lasting effect on sections in Stretch or ResizeToContents mode.
        // Setting the mode at each fit also covers columns added since the last one.
        for (int logical = 0; logical < header->count(); ++logical)
            header->setSectionResizeMode(logical, QHeaderView::Interactive);
        const auto content = [this, header](int Logical) {
            // A hidden header shows no captions, so only the cells count.
            const int caption = header->isHidden() ? 0 : header->sectionSizeHint(Logical);
            return qMax(caption, m_view->sizeHintForColumn(Logical));
        };
        fitColumnsToContent(header, m_view->viewport()->width(), content);
    }

    QPointer<QAbstractItemView> m_view;
    QTimer m_timer;
};

} // namespace

void keepColumnsFittedToContent(QAbstractItemView* View)
{
    new ColumnFitter(View);
}

} // namespace ui
