#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace ui {

enum class MessageKind
{
    Information,
    Warning,
    Error
};
enum class Answer
{
    Yes,
    No,
    Cancel
};

// Every modal question and message of the program goes through this interface.
// The program installs the Qt implementation (or the message dialog of the
// forms layer); tests install a scripted double.
class UiServices
{
public:
    virtual ~UiServices() = default;

    virtual void message(MessageKind kind, const QString& text, const QString& caption = {}) = 0;
    // Yes/No, or Yes/No/Cancel when withCancel.
    virtual Answer ask(const QString& text, bool withCancel = false, const QString& caption = {}) = 0;
    // Returns nullopt on cancel.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& initial, bool password = false) = 0;
    // Returns nullopt on cancel. filter as in QFileDialog ("Text (*.txt)").
    virtual std::optional<QString> chooseOpenFile(const QString& caption, const QString& folder,
                                                  const QString& filter) = 0;
    virtual std::optional<QString> chooseSaveFile(const QString& caption, const QString& folder,
                                                  const QString& filter) = 0;
};

// The installed services; a Qt implementation until something else is installed.
UiServices& uiServices();
// Installs services (not owned); nullptr restores the Qt implementation.
void setUiServices(UiServices* services);

} // namespace ui
