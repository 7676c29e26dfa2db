/*
 * Routes every prompt through one handler slot. ask builds a PromptRequest, giving it the icon's
 * caption when no title is passed, and hands it to the installed handler if there is one,
 * otherwise to a QMessageBox. The convenience calls fix the icon and buttons. setHandler swaps the
 * slot and returns the old handler so that a scope can put it back. showMessageBox adds buttons in
 * a fixed order with Portuguese texts and maps the one clicked back to its value.
 */
#include "Prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

// A function-local static, created on first use; an empty std::function means no handler is
// installed.
Prompt::Handler& handlerSlot()
{
    static Prompt::Handler handler;
    return handler;
}

QMessageBox::Icon boxIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        // Error prompts use Qt's Critical icon.
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString buttonText(PromptButton button)
{
    switch (button) {
    case PromptButton::Ok:
        return QStringLiteral("OK");
    case PromptButton::Cancel:
        return QStringLiteral("Cancelar");
    case PromptButton::Yes:
        return QStringLiteral("&Sim");
    case PromptButton::No:
        return QStringLiteral("&Não");
    case PromptButton::None:
        break;
    }
    return QString();
}

QMessageBox::ButtonRole buttonRole(PromptButton button)
{
    // Cancel, like any other value, falls to RejectRole.
    switch (button) {
    case PromptButton::Ok:
        return QMessageBox::AcceptRole;
    case PromptButton::Yes:
        return QMessageBox::YesRole;
    case PromptButton::No:
        return QMessageBox::NoRole;
    default:
        return QMessageBox::RejectRole;
    }
}

// Messages break lines with single carriage returns.
QString displayText(QString text)
{
    // CRLF is replaced first; in the other order "a\r\nb" would become "a\n\nb", with an empty
    // line between.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

PromptButton Prompt::ask(const QString& text, PromptIcon icon, PromptButtons buttons,
                         PromptButton defaultButton, const QString& title)
{
    PromptRequest request{title.isEmpty() ? caption(icon) : title, text, icon, buttons,
                          defaultButton};
    // An installed handler answers instead of the box, and its return value is the answer.
    if (handlerSlot())
        return handlerSlot()(request);
    return showMessageBox(request);
}

void Prompt::information(const QString& text)
{
    ask(text, PromptIcon::Information, PromptButton::Ok, PromptButton::Ok);
}

void Prompt::warning(const QString& text, const QString& title)
{
    ask(text, PromptIcon::Warning, PromptButton::Ok, PromptButton::Ok, title);
}

void Prompt::error(const QString& text)
{
    ask(text, PromptIcon::Error, PromptButton::Ok, PromptButton::Ok);
}

bool Prompt::confirm(const QString& text, PromptButton defaultButton)
{
    // Any answer but Yes gives false, including a box closed without a button, which reports No.
    return ask(text, PromptIcon::Question, PromptButton::Yes | PromptButton::No, defaultButton) ==
           PromptButton::Yes;
}

QString Prompt::caption(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information:
        return QStringLiteral("Informação");
    case PromptIcon::Warning:
        return QStringLiteral("Aviso");
    case PromptIcon::Error:
        return QStringLiteral("Erro");
    case PromptIcon::Question:
        return QStringLiteral("Confirmação");
    case PromptIcon::None:
        break;
    }
    return QString();
}

Prompt::Handler Prompt::setHandler(Handler handler)
{
    // The old handler is moved out before the new one is assigned, so the caller can put it back
    // later.
    Handler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

PromptButton Prompt::showMessageBox(const PromptRequest& request)
{
    // Parented to the active window, which is null when no window is active.
    QMessageBox box(boxIcon(request.icon), request.caption, displayText(request.text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("PromptBox"));
    // Buttons always appear in this order, whatever order the flags were combined in: No | Yes
    // still shows Yes before No.
    const PromptButton order[] = {PromptButton::Yes, PromptButton::No, PromptButton::Ok,
                                  PromptButton::Cancel};
    QList<QPair<QAbstractButton*, PromptButton>> added;
    for (PromptButton b : order) {
        if (!request.buttons.testFlag(b))
            continue;
        QPushButton* button = box.addButton(buttonText(b), buttonRole(b));
        added.append({button, b});
        // A default button missing from the flags is ignored, and the box keeps its own choice.
        if (b == request.defaultButton)
            box.setDefaultButton(button);
    }
    // Closing the box without a button counts as its last choice (No, OK or Cancel).
    if (!added.isEmpty())
        box.setEscapeButton(added.last().first);
    box.exec();
    for (const auto& [button, value] : added) {
        if (box.clickedButton() == button)
            return value;
    }
    // No match means the box was closed some other way, and the last button added stands for that,
    // as with Esc. With no buttons requested the answer is None.
    return added.isEmpty() ? PromptButton::None : added.last().second;
}

} // namespace ui
