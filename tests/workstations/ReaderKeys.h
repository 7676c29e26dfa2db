#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Presses the key that types `c`, as the keyboard or a keyboard-type reader
// sends it: control characters as their Ctrl combinations, Enter, Backspace
// and Tab as those keys. Returns what the window should capture of it.
inline QString typeCharacter(QWidget* focus, char32_t c)
{
    const auto press = [focus](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(focus, key, modifiers);
    };
    const QString text = QString::fromUcs4(&c, 1);
    switch (c) {
    case U'\t':
        press(Qt::Key_Tab); // moves on, types nothing
        return {};
    case U'\r':
        press(Qt::Key_Return);
        return text;
    case U'\n':
        press(Qt::Key_Return, Qt::ControlModifier);
        return text;
    case 8:
        press(Qt::Key_Backspace);
        return text;
    case 127:
        press(Qt::Key_Backspace, Qt::ControlModifier);
        return text;
    case 27:
        press(Qt::Key_BracketLeft, Qt::ControlModifier);
        return text;
    case 28:
        press(Qt::Key_Backslash, Qt::ControlModifier);
        return text;
    case 29:
        press(Qt::Key_BracketRight, Qt::ControlModifier);
        return text;
    default:
        break;
    }
    if (c >= 1 && c <= 26) {
        press(Qt::Key(Qt::Key_A + int(c) - 1), Qt::ControlModifier);
        return text;
    }
    if (c < 32)
        return {}; // no key types it
    // Latin-1 letters have their upper-case code as key code; other letters
    // come as text alone.
    const Qt::Key key = c < 0x100 ? Qt::Key(QChar(c).toUpper().unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, focus, key, text, Qt::NoModifier);
    return text;
}
