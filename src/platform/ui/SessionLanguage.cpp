/*
 * Keeps the session's language in one static and picks among three literals by it.
 */
#include "SessionLanguage.h"

#include "FormatSettings.h"

namespace ui {

namespace {

int& language()
{
    static int value = SessionLanguage::Portuguese;
    return value;
}

} // namespace

int SessionLanguage::current()
{
    return language();
}

void SessionLanguage::set(int value)
{
    // Any number other than Spanish or English, such as 0, becomes Portuguese; the number format
    // is then reset to the machine's.
    language() = (value == Spanish || value == English) ? value : Portuguese;
    FormatSettings::useMachineFormat();
}

const char* SessionLanguage::pick(const char* portuguese, const char* spanish, const char* english)
{
    switch (language()) {
    case Spanish:
        return spanish;
    case English:
        return english;
    default:
        return portuguese;
    }
}

} // namespace ui
