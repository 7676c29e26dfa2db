#pragma once

#include <QString>

namespace ui {

// Control characters (ASCII 0 to 31 and 127) written readably by their ASCII
// names in angle brackets: STX CR LF reads "<STX><CR><LF>". Devices frame
// their readings with them, and an edit would show them as nothing.
class ControlCharacters {
public:
    static QString toReadable(const QString& text);
    // The reverse: every "<NAME>" of a control character becomes the
    // character; any other text stays as it is.
    static QString fromReadable(const QString& text);
};

} // namespace ui
