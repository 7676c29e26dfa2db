/*
 * Checks the conversions in FieldType.h. variantToText renders a value as field text. fromDayCount
 * and toDayCount convert between local date-times and a floating day count, whose whole part picks
 * the day and whose fraction picks the time of day.
 */
#include "platform/db/FieldType.h"

#include <QTest>

class TestFieldType : public QObject {
    Q_OBJECT
private slots:
    void variantToText_data();
    void variantToText();
    void dayCount_data();
    void dayCount();
    void dayCountRoundsToTheMillisecond();
};

void TestFieldType::variantToText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // A null of any type, even one typed as Double, renders as empty text.
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("null double") << QVariant(QMetaType(QMetaType::Double)) << "";
    QTest::newRow("whole float") << QVariant(12.0) << "12";
    QTest::newRow("fraction") << QVariant(12.5) << "12.5";
    QTest::newRow("small fraction") << QVariant(0.125) << "0.125";
    QTest::newRow("negative") << QVariant(-3.75) << "-3.75";
    // Large values are written out in full, never with an exponent.
    QTest::newRow("no exponent") << QVariant(1e20) << "100000000000000000000";
    // 0.1 + 0.2 is not exactly 0.3 in binary; the text is the shortest one that reads back as the
    // same double.
    QTest::newRow("shortest") << QVariant(0.1 + 0.2) << "0.30000000000000004";
    QTest::newRow("integer") << QVariant(qint64(42)) << "42";
    QTest::newRow("text") << QVariant(QStringLiteral("abc")) << "abc";
    // Midnight shows the date only; any other time adds hh:mm:ss, with the day first.
    QTest::newRow("date at midnight")
        << QVariant(QDateTime(QDate(2024, 1, 31), QTime(0, 0), Qt::LocalTime)) << "31/01/2024";
    QTest::newRow("date with time")
        << QVariant(QDateTime(QDate(2024, 1, 31), QTime(3, 4, 5), Qt::LocalTime))
        << "31/01/2024 03:04:05";
}

void TestFieldType::variantToText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(db::variantToText(value), text);
}

void TestFieldType::dayCount_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QDateTime>("moment");
    QTest::newRow("day 0") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime);
    // 1.5 is day 1 plus half a day, that is, noon.
    QTest::newRow("noon of day 1")
        << 1.5 << QDateTime(QDate(1899, 12, 31), QTime(12, 0), Qt::LocalTime);
    // 0.125 of a day is 3 hours, since 0.125 × 24 = 3.
    QTest::newRow("03:00 as 0.125")
        << 45292.125 << QDateTime(QDate(2024, 1, 1), QTime(3, 0), Qt::LocalTime);
    // Negative counts go back before day 0.
    QTest::newRow("before day 0") << -1.0
                                  << QDateTime(QDate(1899, 12, 29), QTime(0, 0), Qt::LocalTime);
    QTest::newRow("leap day") << 45351.75
                              << QDateTime(QDate(2024, 2, 29), QTime(18, 0), Qt::LocalTime);
}

void TestFieldType::dayCount()
{
    QFETCH(double, days);
    QFETCH(QDateTime, moment);
    QCOMPARE(db::fromDayCount(days), moment);
    // Both directions are checked, so these values round-trip exactly.
    QCOMPARE(db::toDayCount(moment), days);
}

void TestFieldType::dayCountRoundsToTheMillisecond()
{
    // One millisecond as a fraction of a day of 86,400,000 ms.
    const double oneMs = 1.0 / 86400000.0;
    // 0.4 ms rounds down to 0; 1.6 ms rounds up to 2 ms.
    QCOMPARE(db::fromDayCount(45292.0 + 0.4 * oneMs).time(), QTime(0, 0));
    QCOMPARE(db::fromDayCount(45292.0 + 1.6 * oneMs).time(), QTime(0, 0, 0, 2));
    // Just under midnight rounds up to the next day, never to 24:00 of the same one.
    QCOMPARE(db::fromDayCount(45292.0 - 0.1 * oneMs),
             QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime));
}

QTEST_GUILESS_MAIN(TestFieldType)
#include "tst_fieldtype.moc"
