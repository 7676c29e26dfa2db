/*
 * Tests the row store and the large-block pool it draws from. Rows are filled two ways: through
 * allocate(), which must hand out null values, or by constructing values in place at raw() and
 * committing them with keepRaw(). Every row is checked only after the whole result set is written.
 * Three rounds each build a fresh store, so chunks kept from one round are reused by the next, and
 * the round-shifted values expose anything left behind. LargeBlocks is also tested on its own, for
 * size rounding, reuse of an idle block by size, and the cap on idle bytes.
 */
#include "platform/db/LargeBlocks.h"
#include "platform/db/RowStore.h"

#include <QtTest>
#include <vector>

// Rows of a long result set span many chunks, the largest of which are kept
// for the next store: what a row holds must never depend on what an earlier
// store left in the memory it reuses.
class TstRowStore : public QObject {
    Q_OBJECT

private slots:
    void rowsKeepTheirValuesAcrossChunks_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        QTest::newRow("width 1") << 1 << 70000;
        QTest::newRow("width 3, rows not dividing a chunk") << 3 << 50000;
        QTest::newRow("width 4") << 4 << 40000;
        QTest::newRow("wider than a chunk") << 70000 << 3;
    }

    void rowsKeepTheirValuesAcrossChunks()
    {
        QFETCH(int, width);
        QFETCH(int, rows);
        // Column 0 is text when there is more than one column, so strings and doubles both pass
        // through the store; round makes the same cell differ between rounds, e.g. row 5, column 2
        // in round 1 expects 53.0.
        const auto expected = [&](int r, int c, int round) {
            return c == 0 && width > 1 ? QVariant(QString::number(r + round))
                                       : QVariant(r * 10.0 + c + round);
        };
        for (int round = 0; round < 3; ++round) {
            db::RowStore store;
            store.reset(width);
            std::vector<QVariant*> kept;
            for (int r = 0; r < rows; ++r) {
                QVariant* values = nullptr;
                // Odd rows use allocate() and must find every value null; even rows use placement
                // new into raw(), and keepRaw() must adopt exactly that memory.
                if (r % 2) {
                    values = store.allocate();
                    for (int c = 0; c < width; ++c) {
                        QVERIFY(values[c].isNull());
                        values[c] = expected(r, c, round);
                    }
                } else {
                    QVariant* raw = store.raw();
                    for (int c = 0; c < width; ++c)
                        new (raw + c) QVariant(expected(r, c, round));
                    values = store.keepRaw();
                    QCOMPARE(values, raw);
                }
                kept.push_back(values);
            }
            // Columns are sampled every width/3, and at least every 1: width 70000 checks 0,
            // 23333, 46666 and 69999, while narrow widths check every column.
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < width; c += std::max(1, width / 3))
                    QCOMPARE(kept[size_t(r)][c], expected(r, c, round));
        }
    }

    // Idle large blocks are reused by size and kept only up to the limit.
    void largeBlocksAreReusedUpToTheLimit()
    {
        const std::size_t mega = db::LargeBlocks::minimum;
        // Above the minimum a size rounds up, so minimum + 1 becomes twice the minimum; below it
        // the size stays as asked.
        QCOMPARE(db::LargeBlocks::rounded(mega + 1), 2 * mega);
        QCOMPARE(db::LargeBlocks::rounded(100), std::size_t(100));

        const std::size_t before = db::LargeBlocks::idleBytes();
        void* block = db::LargeBlocks::take(3 * mega);
        static_cast<char*>(block)[4 * mega - 1] = 1; // the rounded size is usable
        // Giving back 3 * minimum adds the rounded 4 * minimum to the idle total, and a take of
        // that rounded size returns the same block.
        db::LargeBlocks::give(block, 3 * mega);
        QCOMPARE(db::LargeBlocks::idleBytes(), before + 4 * mega);
        QCOMPARE(db::LargeBlocks::take(4 * mega), block);
        db::LargeBlocks::give(block, 4 * mega);

        // Eight blocks more than the cap can hold are given back; the idle total must end at or
        // under the cap, yet within 4 * minimum of it.
        const std::size_t count = db::LargeBlocks::maxIdleBytes / mega + 8;
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < count; ++i)
            blocks.push_back(db::LargeBlocks::take(mega));
        for (void* b : blocks)
            db::LargeBlocks::give(b, mega);
        QVERIFY(db::LargeBlocks::idleBytes() <= db::LargeBlocks::maxIdleBytes);
        QVERIFY(db::LargeBlocks::idleBytes() >= db::LargeBlocks::maxIdleBytes - 4 * mega);
    }

    void releasedRowsComeBackNull()
    {
        db::RowStore store;
        store.reset(2);
        QVariant* row = store.allocate();
        row[0] = QStringLiteral("a");
        row[1] = 2.0;
        // The next allocate() hands the released row out again, with its values reset to null.
        store.release(row);
        QVariant* again = store.allocate();
        QCOMPARE(again, row);
        QVERIFY(again[0].isNull() && again[1].isNull());
    }
};

QTEST_GUILESS_MAIN(TstRowStore)
#include "tst_rowstore.moc"
