#pragma once

#include "Prompt.h"

#include <QList>
#include <QStringList>

namespace ui {

// Answers the prompts shown while it lives, in order, and keeps what was asked.
// When the scripted answers run out, each further prompt gets its default button.
class PromptScript {
public:
    explicit PromptScript(QList<PromptButton> answers = {});
    ~PromptScript();
    PromptScript(const PromptScript&) = delete;
    PromptScript& operator=(const PromptScript&) = delete;

    void addAnswer(PromptButton answer);
    const QList<PromptRequest>& requests() const { return m_requests; }
    QStringList texts() const;

private:
    QList<PromptButton> m_answers;
    QList<PromptRequest> m_requests;
    Prompt::Handler m_previous;
};

} // namespace ui
