/*
 * Checks how numbers and dates are turned into text and read back under the locale held by
 * ui::FormatSettings. formatFloat and typedNumbers are table-driven: each row sets the locale
 * first, and cleanup() puts the default back so one row's locale cannot leak into the next test.
 * formatFloat covers patterns with grouping, optional digits, quoted text and ';' sections.
 * typedNumbers and dates check that FieldText::parse refuses badly formed text by throwing
 * db::DbError, and that FieldText::edit writes back text parse accepts.
 */
#include "platform/db/DbError.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FieldText.h"
#include "platform/ui/FormatSettings.h"

#include <QTest>

class TstDisplayFormat : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this after every data row as well as every test function, because the tests
    // change a process-wide locale.
    void cleanup() { ui::FormatSettings::setLocale(QLocale()); }

    void formatFloat_data();
    void formatFloat();
    void typedNumbers_data();
    void typedNumbers();
    void dates();
};

namespace {

// The expected strings show pt_BR groups with '.' and separates decimals with ','.
QLocale brazil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace

void TstDisplayFormat::formatFloat_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // The C locale is the opposite case: ',' groups and '.' separates decimals.
    const QLocale c = QLocale::c();
    QTest::newRow("pt_BR two decimals") << brazil() << "##,###,##0.00" << 1234.5 << "1.234,50";
    QTest::newRow("C two decimals") << c << "##,###,##0.00" << 1234.5 << "1,234.50";
    QTest::newRow("pt_BR millions, three decimals")
        << brazil() << "###,###,##0.000" << 1234567.8916 << "1.234.567,892";
    QTest::newRow("C millions, three decimals")
        << c << "###,###,##0.000" << 1234567.8916 << "1,234,567.892";
    QTest::newRow("pt_BR negative") << brazil() << "##,###,##0.000" << -1.5 << "-1,500";
    // 0.04 rounded to one decimal gives 0.0.
    QTest::newRow("one decimal, small") << c << "##,###,##0.0" << 0.04 << "0.0";
    // -0.004 rounds to 0.00, and a value that rounds to zero loses its minus sign.
    QTest::newRow("rounds to zero: no sign") << c << "0.00" << -0.004 << "0.00";
    QTest::newRow("no grouping") << brazil() << "0.00" << 98765.432 << "98765,43";
    // 999.999 rounds up to 1000.00, so a group separator appears that the unrounded value would
    // not need.
    QTest::newRow("below a thousand") << c << "##,###,##0.00" << 999.999 << "1,000.00";
    // Each '#' is an optional digit: 2.5 keeps one decimal and 0.5 under "#.##" drops the leading
    // zero.
    QTest::newRow("optional decimals") << c << "#,##0.##" << 2.5 << "2.5";
    QTest::newRow("optional integer digit") << c << "#.##" << 0.5 << ".5";
    QTest::newRow("no decimals") << brazil() << "#,##0" << 1234567.4 << "1.234.567";
    QTest::newRow("prefix in quotes") << brazil() << "\"R$ \"#,##0.00" << 1234.5 << "R$ 1.234,50";
    QTest::newRow("suffix") << c << "0.00 %" << 12.345 << "12.35 %";
    // The second ';' section is used for negatives and gets the absolute value, so -5 shows as
    // "(5.00)" with no minus.
    QTest::newRow("negative section") << c << "#,##0.00;(#,##0.00)" << -5.0 << "(5.00)";
    QTest::newRow("zero section") << c << "0.00;-0.00;'zero'" << 0.0 << "zero";
    // An empty format gives the general form: no grouping, only the digits needed, and the
    // locale's decimal separator.
    QTest::newRow("general C") << c << "" << 1234.5 << "1234.5";
    QTest::newRow("general pt_BR") << brazil() << "" << 0.125 << "0,125";
    QTest::newRow("general whole") << brazil() << "" << 1234.0 << "1234";
}

void TstDisplayFormat::formatFloat()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, expected);
    ui::FormatSettings::setLocale(locale);
    // The locale is not an argument; formatFloat reads it from FormatSettings.
    QCOMPARE(ui::DisplayFormat::formatFloat(format, value), expected);
}

void TstDisplayFormat::typedNumbers_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("value"); // invalid: refused
    QTest::newRow("pt_BR comma") << brazil() << "12,5" << QVariant(12.5);
    QTest::newRow("pt_BR point refused") << brazil() << "12.5" << QVariant();
    QTest::newRow("C point") << QLocale::c() << "12.5" << QVariant(12.5);
    QTest::newRow("C comma refused") << QLocale::c() << "12,5" << QVariant();
    QTest::newRow("letters refused") << QLocale::c() << "1x" << QVariant();
}

void TstDisplayFormat::typedNumbers()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QVariant, value);
    ui::FormatSettings::setLocale(locale);
    // A valid row is checked both ways, so edit must write the same locale separator that parse
    // accepted.
    if (value.isValid()) {
        QCOMPARE(ui::FieldText::parse(typed, db::FieldType::Float), value);
        QCOMPARE(ui::FieldText::edit(value, db::FieldType::Float), typed);
    } else {
        // A refusal must throw DbError, not return an invalid QVariant.
        QVERIFY_THROWS_EXCEPTION(db::DbError, ui::FieldText::parse(typed, db::FieldType::Float));
    }
}

void TstDisplayFormat::dates()
{
    // At midnight the display shows the date alone.
    const QDateTime day(QDate(2024, 3, 7), QTime(0, 0));
    QCOMPARE(ui::FieldText::display(day, db::FieldType::DateTime, QString()),
             QStringLiteral("07/03/2024"));
    QCOMPARE(ui::FieldText::parse(QStringLiteral("07/03/2024"), db::FieldType::DateTime),
             QVariant(day));
    // Parsing accepts a time without seconds, while edit below always writes them.
    QCOMPARE(ui::FieldText::parse(QStringLiteral("07/03/2024 14:05"), db::FieldType::DateTime),
             QVariant(QDateTime(QDate(2024, 3, 7), QTime(14, 5))));
    QCOMPARE(
        ui::FieldText::edit(QDateTime(QDate(2024, 3, 7), QTime(14, 5)), db::FieldType::DateTime),
        QStringLiteral("07/03/2024 14:05:00"));
    // Blank text reads as an empty (invalid) value, whereas text in another date layout throws.
    QVERIFY(!ui::FieldText::parse(QStringLiteral("  "), db::FieldType::DateTime).isValid());
    QVERIFY_THROWS_EXCEPTION(
        db::DbError, ui::FieldText::parse(QStringLiteral("2024-03-07"), db::FieldType::DateTime));
}

QTEST_MAIN(TstDisplayFormat)
#include "tst_displayformat.moc"
