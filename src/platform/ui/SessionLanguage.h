#pragma once

namespace ui {

// The language of the session the host opened (1 Portuguese, 2 Spanish,
// 3 English): the language of the texts the controls themselves show, and of
// the number format where the machine has none. Portuguese until the host
// says otherwise.
class SessionLanguage {
public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    static int current();
    // Also follows FormatSettings::useMachineFormat. Unknown numbers are
    // Portuguese.
    static void set(int language);

    // The text for the current language.
    static const char* pick(const char* portuguese, const char* spanish, const char* english);
};

} // namespace ui
