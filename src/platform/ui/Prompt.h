#pragma once

#include <QFlags>
#include <QString>
#include <functional>

namespace ui {

enum class PromptIcon { None, Information, Warning, Error, Question };

enum class PromptButton { None = 0x0, Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };
Q_DECLARE_FLAGS(PromptButtons, PromptButton)

struct PromptRequest {
    QString caption;
    QString text; // as the caller gave it; carriage returns are line breaks
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButton::Ok;
    PromptButton defaultButton = PromptButton::Ok;
};

// Every message box and confirmation of the module goes through here, so that
// captions, icons and buttons stay uniform and tests can answer them.
class Prompt {
public:
    using Handler = std::function<PromptButton(const PromptRequest&)>;

    // An empty title takes the caption of the icon's kind.
    static PromptButton ask(const QString& text, PromptIcon icon, PromptButtons buttons,
                            PromptButton defaultButton, const QString& title = QString());

    static void information(const QString& text);
    // Some windows caption their warnings otherwise than "Aviso".
    static void warning(const QString& text, const QString& title = QString());
    static void error(const QString& text);
    // Yes / No question; true on Yes.
    static bool confirm(const QString& text, PromptButton defaultButton = PromptButton::Yes);

    static QString caption(PromptIcon icon);

    // Replaces the message boxes; an empty handler restores them. Returns the
    // handler that was installed before.
    static Handler setHandler(Handler handler);

private:
    static PromptButton showMessageBox(const PromptRequest& request);
};

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::PromptButtons)
