#include "DBMaskEdit.h"

#include "platform/db/Field.h"

#include <QKeyEvent>

namespace ui {

namespace {

// Characters that are mask characters for Qt and so must be escaped when the
// Delphi mask uses them as literals.
bool isQtMaskChar(QChar c)
{
    return QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\").contains(c);
}

// The Delphi mask characters, mapped to Qt's (optional/required are swapped
// for digits: Delphi "0" is Qt "9").
QChar toQt(QChar c)
{
    switch (c.unicode()) {
    case '0':
        return QLatin1Char('9');
    case '9':
        return QLatin1Char('0');
    case 'L':
        return QLatin1Char('A');
    case 'l':
        return QLatin1Char('a');
    case 'A':
        return QLatin1Char('N');
    case 'a':
        return QLatin1Char('n');
    case 'C':
        return QLatin1Char('X');
    case 'c':
        return QLatin1Char('x');
    case '#':
        return QLatin1Char('#');
    default:
        return QChar();
    }
}

// Splits "mask;save;blank" on the last two ';' (the mask itself may hold one
// escaped).
QStringList parts(const QString& mask)
{
    QStringList result;
    QString current;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask.at(i) == QLatin1Char('\\') && i + 1 < mask.size()) {
            current += mask.mid(i, 2);
            ++i;
        } else if (mask.at(i) == QLatin1Char(';')) {
            result << current;
            current.clear();
        } else {
            current += mask.at(i);
        }
    }
    result << current;
    return result;
}

} // namespace

DBMaskEdit::DBMaskEdit(QWidget* parent)
    : QLineEdit(parent), BoundControl(this, [this](bool readOnly) { setReadOnly(readOnly); })
{
    connect(this, &QLineEdit::textEdited, this, [this] { link().edit(); });
}

QString DBMaskEdit::toInputMask(const QString& delphiMask, bool* saveLiterals)
{
    const QStringList p = parts(delphiMask);
    if (saveLiterals)
        *saveLiterals = p.size() < 2 || p.at(1).trimmed() != QLatin1String("0");
    const QString blank =
        p.size() > 2 && !p.at(2).isEmpty() ? p.at(2).left(1) : QStringLiteral("_");
    const QString mask = p.value(0);
    if (mask.isEmpty())
        return QString();
    QString result;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('!'))
            continue; // blank-trimming side: Qt trims blanks anyway
        if (c == QLatin1Char('<') && i + 1 < mask.size() && mask.at(i + 1) == QLatin1Char('>')) {
            result += QLatin1Char('!');
            ++i;
        } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            result += c;
        } else if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            result += QLatin1Char('\\');
            result += mask.at(++i);
        } else if (const QChar qt = toQt(c); !qt.isNull()) {
            result += qt;
        } else {
            if (isQtMaskChar(c))
                result += QLatin1Char('\\');
            result += c;
        }
    }
    return result + QLatin1Char(';') + blank;
}

void DBMaskEdit::setEditMask(const QString& delphiMask)
{
    m_mask = delphiMask;
    const QString qtMask = toInputMask(delphiMask, &m_saveLiterals);
    setInputMask(qtMask);
    // Which positions of the text are literals, for storing without them.
    m_literalAt.clear();
    m_optionalAt.clear();
    const qsizetype semicolon = qtMask.lastIndexOf(QLatin1Char(';'));
    const QString body = qtMask.left(semicolon);
    m_blank = semicolon >= 0 && semicolon + 1 < qtMask.size() ? qtMask.at(semicolon + 1)
                                                              : QLatin1Char(' ');
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('!'))
            continue;
        if (c == QLatin1Char('\\')) {
            m_literalAt << true;
            m_optionalAt << false;
            ++i;
        } else {
            m_literalAt << !isQtMaskChar(c);
            // Qt's optional mask characters are the lower-case ones and '0'.
            m_optionalAt << (isQtMaskChar(c) && (c.isLower() || c == QLatin1Char('0')));
        }
    }
    link().refresh();
}

QString DBMaskEdit::storedText() const
{
    const QString shown = text();
    if (m_saveLiterals || inputMask().isEmpty())
        return shown;
    // text() drops blanks but keeps literals in place; displayText() keeps
    // every position, so literals are found by position there.
    const QString full = displayText();
    QString result;
    for (qsizetype i = 0; i < full.size(); ++i) {
        if (!m_literalAt.value(i, false))
            result += full.at(i);
    }
    const QString blank = inputMask().mid(inputMask().lastIndexOf(QLatin1Char(';')) + 1);
    if (!blank.isEmpty())
        result.remove(blank.at(0));
    return result.trimmed();
}

void DBMaskEdit::writeToField()
{
    link().write(storedText());
}

void DBMaskEdit::readFromField()
{
    if (link().isModified())
        return;
    const db::Field* field = link().field();
    setText(field ? field->asString() : QString());
}

void DBMaskEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool character = typed.size() == 1 && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (inputMask().isEmpty() || isReadOnly() || !character) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Past the last position the mask has no room: start over at the first.
    if (!hasSelectedText() && cursorPosition() >= m_literalAt.size())
        selectAll();
    qsizetype at = hasSelectedText() ? selectionStart() : cursorPosition();
    while (at < m_literalAt.size() && m_literalAt.at(at))
        ++at;
    // Qt takes only its blank character for a position left blank.
    if (typed == QLatin1String(" ") && m_optionalAt.value(at, false) && m_blank != u' ') {
        QKeyEvent blank(event->type(), event->key(), event->modifiers(), QString(m_blank),
                        event->isAutoRepeat(), ushort(event->count()));
        QLineEdit::keyPressEvent(&blank);
        event->setAccepted(blank.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBMaskEdit::focusInEvent(QFocusEvent* event)
{
    link().focusIn();
    QLineEdit::focusInEvent(event);
}

void DBMaskEdit::focusOutEvent(QFocusEvent* event)
{
    if (link().focusOut(event))
        QLineEdit::focusOutEvent(event);
}

} // namespace ui
