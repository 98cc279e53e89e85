/*
 * Maps element names to classes through two tables, one for pages and one for objects. Creation
 * and the lists of names both read these tables, so a new class needs just one row to appear in
 * both.
 */
#include "platform/report/serialization/ObjectFactory.h"

#include "platform/report/model/LineView.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/PictureView.h"
#include "platform/report/model/ReportPage.h"

namespace report {

namespace {

// A constructor has no address, so the tables point to this instead. It returns Base because
// pointers to functions with different return types do not convert.
template <class T, class Base> Base* make(QObject* parent)
{
    return new T(parent);
}

struct PageKind
{
    const char* tag;
    ReportPage* (*create)(QObject*);
};
const PageKind kPages[] = {
    {"ReportPage", make<ReportPage, ReportPage>},
    {"DotMatrixPage", make<DotMatrixPage, ReportPage>},
};

struct ObjectKind
{
    const char* tag;
    ReportObject* (*create)(QObject*);
};
const ObjectKind kObjects[] = {
    {"Memo", make<MemoView, ReportObject>},
    {"DotMatrixMemo", make<DotMatrixMemoView, ReportObject>},
    {"Picture", make<PictureView, ReportObject>},
    {"Line", make<LineView, ReportObject>},
};

// The return type follows the table's create pointer, so one search serves both. Names must match
// exactly, including case; an unknown one gives null. With a null parent the caller owns the
// result.
template <class Row, size_t N>
auto createByTag(const Row (&rows)[N], const QString& tag, QObject* parent)
    -> decltype(rows[0].create(parent))
{
    for (const Row& row : rows)
        if (tag == QLatin1String(row.tag)) return row.create(parent);
    return nullptr;
}

template <class Row, size_t N> QStringList tags(const Row (&rows)[N])
{
    QStringList out;
    for (const Row& row : rows)
        out.append(QString::fromLatin1(row.tag));
    return out;
}

} // namespace

ReportPage* createPage(const QString& tagName, QObject* parent)
{
    return createByTag(kPages, tagName, parent);
}
ReportObject* createObject(const QString& tagName, QObject* parent)
{
    return createByTag(kObjects, tagName, parent);
}
QStringList pageTagNames()
{
    return tags(kPages);
}
QStringList objectTagNames()
{
    return tags(kObjects);
}

} // namespace report
