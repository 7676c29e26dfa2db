#pragma once

#include <QString>

namespace ui {

// Numbers formatted with a format in the Delphi notation ("##,###,##0.00",
// "0.000", "#,##0.00;(#,##0.00);Zero") and the separators of FormatSettings.
//
// '0' is a digit always shown, '#' a digit shown when significant, the first
// '.' places the decimal separator, a ',' before it turns on thousands
// separators. Up to three sections separated by ';' format positive, negative
// and zero values; a negative value formatted by the first section gets a
// leading '-'. Text in quotes and characters that are not placeholders are
// shown as they are: before the first placeholder as a prefix, after the last
// one as a suffix.
class DisplayFormat {
public:
    static QString formatFloat(const QString& format, double value);
    // The general format: the shortest form of the value, with the decimal
    // separator and without thousands separators.
    static QString general(double value);
};

} // namespace ui
