#pragma once

#include "support/UiInteraction.h"

#include <QList>
#include <deque>

namespace testsupport {

// A UI-services double installed for its lifetime: questions are answered in
// order from the script, and every question and message is recorded. A question
// the script does not expect (script exhausted or of another type) fails the
// current test; answers left over at destruction fail it too. The services
// installed before come back at destruction.
class ScriptedUiServices : public ui::UiServices
{
public:
    ScriptedUiServices();
    ~ScriptedUiServices() override;
    ScriptedUiServices(const ScriptedUiServices&) = delete;
    ScriptedUiServices& operator=(const ScriptedUiServices&) = delete;

    // Script: answers to ask().
    ScriptedUiServices& answer(ui::Answer answer);
    ScriptedUiServices& answerYes() { return answer(ui::Answer::Yes); }
    ScriptedUiServices& answerNo() { return answer(ui::Answer::No); }
    ScriptedUiServices& answerCancel() { return answer(ui::Answer::Cancel); }
    // Script: answers to inputText(); cancelInput() makes it return nullopt.
    ScriptedUiServices& answerText(const QString& text);
    ScriptedUiServices& cancelInput();
    // Script: answers to chooseOpenFile()/chooseSaveFile(); cancelFile() returns nullopt.
    ScriptedUiServices& answerFile(const QString& path);
    ScriptedUiServices& cancelFile();

    const QList<UiInteraction>& asked() const { return m_asked; }
    // Texts of the recorded messages (not questions), in order.
    QStringList messageTexts() const;
    int pendingAnswers() const { return int(m_script.size()); }
    void clearRecord() { m_asked.clear(); }

    void message(ui::MessageKind kind, const QString& text, const QString& caption = {}) override;
    ui::Answer ask(const QString& text, bool withCancel = false, const QString& caption = {}) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial,
                                     bool password = false) override;
    std::optional<QString> chooseOpenFile(const QString& caption, const QString& folder,
                                          const QString& filter) override;
    std::optional<QString> chooseSaveFile(const QString& caption, const QString& folder,
                                          const QString& filter) override;

private:
    enum class AnswerType
    {
        Ask,
        Text,
        File
    };
    struct ScriptedAnswer
    {
        AnswerType type;
        ui::Answer answer = ui::Answer::Cancel;
        std::optional<QString> text;
    };

    const ScriptedAnswer* nextAnswer(AnswerType type, const UiInteraction& question);
    std::optional<QString> chooseFile(UiInteraction::Kind kind, const QString& caption, const QString& folder,
                                      const QString& filter);

    ui::UiServices* m_previous;
    std::deque<ScriptedAnswer> m_script;
    ScriptedAnswer m_current;
    QList<UiInteraction> m_asked;
};

} // namespace testsupport
