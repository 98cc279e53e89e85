#pragma once

#include "platform/report/model/Band.h"

#include <QDialog>
#include <functional>

class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class Report;
class ReportComponent;

// A small designer: the report's object tree, a property table of the
// selected page, band or object, adding and deleting bands and memos, a
// preview and Save / Save As. What saving means is the host's answer to the
// save hook; without a hook the design is saved to its file.
class ReportDesigner : public QDialog
{
    Q_OBJECT

public:
    // saveAs is true for "Farklı Kaydet"; the hook returns true when saved.
    using SaveHook = std::function<bool(Report& report, bool saveAs)>;

    explicit ReportDesigner(Report* report, QWidget* parent = nullptr);

    void setSaveHook(SaveHook hook) { m_saveHook = std::move(hook); }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    ReportComponent* selectedComponent() const;
    void selectComponent(ReportComponent* component);

    Band* addBand(BandType type);
    ReportObject* addMemo();
    void deleteSelected();
    bool save(bool saveAs);
    void preview();
    // Rebuilds the tree after the report changed from outside.
    void refresh();

private:
    void buildToolBar(QWidget* bar);
    void fillTree();
    QTreeWidgetItem* addTreeItem(QTreeWidgetItem* parent, ReportComponent* component);
    void fillProperties();
    void propertyEdited(QTableWidgetItem* item);
    ReportPage* targetPage();
    Band* targetBand() const;
    bool saveToOwnFile(bool saveAs);
    void showStatus(const QString& text);

    Report* m_report;
    SaveHook m_saveHook;
    QTreeWidget* m_tree;
    QTableWidget* m_properties;
    QLabel* m_status;
    bool m_modified = false;
    bool m_filling = false;
};

} // namespace report
