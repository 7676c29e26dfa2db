/*
 * Exercises MemDataset, whose fields are declared in code while it is closed and whose rows exist
 * only in memory until close. init declares three fields before each test. The tests open the
 * list, add rows through append or insert and post, navigate, and check the field rules, events,
 * signals and cancelling of cached changes. The helpers name fields in lower or mixed case, so
 * they also depend on fieldByName ignoring case.
 */
#include "ErrorText.h"

#include "platform/db/MemDataset.h"

#include <QSignalSpy>
#include <QTest>

using db::DatasetState;
using db::FieldType;

// The in-memory dataset: fields declared in code, rows only in memory.
class TestMemDataset : public QObject {
    Q_OBJECT
private slots:
    void init();
    void fieldsAsDeclared();
    void fieldsChangeOnlyWhileClosed();
    void rowsLiveUntilClose();
    void eventsAndSignals();
    void cachedChangesCancelInMemory();

private:
    void add(int code, const QString& name);
    QString rowsText();

    // Rebuilt in each init, so no rows or handlers carry over between tests.
    std::unique_ptr<db::MemDataset> m_list;
};

void TestMemDataset::init()
{
    m_list = std::make_unique<db::MemDataset>();
    m_list->addField(QStringLiteral("CODIGO"), FieldType::Integer);
    m_list->addField(QStringLiteral("DESCRICAO"), FieldType::Text, 40);
    m_list->addField(QStringLiteral("DATA"), FieldType::DateTime);
}

void TestMemDataset::add(int code, const QString& name)
{
    m_list->append();
    m_list->fieldByName(QStringLiteral("codigo"))->setValue(code);
    m_list->fieldByName(QStringLiteral("descricao"))->setValue(name);
    m_list->post();
}

// "1:A 2:B" for every row, read by navigation.
QString TestMemDataset::rowsText()
{
    QStringList parts;
    // Moves the cursor: afterwards the list sits at eof, so callers reposition it before editing.
    for (m_list->first(); !m_list->eof(); m_list->next())
        parts << m_list->fieldByName(QStringLiteral("CODIGO"))->asString() + QLatin1Char(':') +
                     m_list->fieldByName(QStringLiteral("DESCRICAO"))->asString();
    return parts.join(QLatin1Char(' '));
}

void TestMemDataset::fieldsAsDeclared()
{
    m_list->open();
    QCOMPARE(m_list->fieldCount(), 3);
    // Any case finds the field, and name() gives it back as declared.
    const db::Field* name = m_list->fieldByName(QStringLiteral("Descricao"));
    QCOMPARE(name->name(), QStringLiteral("DESCRICAO"));
    QCOMPARE(name->type(), FieldType::Text);
    QCOMPARE(name->size(), 40);
    QCOMPARE(m_list->field(0)->type(), FieldType::Integer);
    QCOMPARE(m_list->field(2)->type(), FieldType::DateTime);
    QVERIFY(m_list->isEmpty());
    // An empty open list is at both bof and eof.
    QVERIFY(m_list->bof() && m_list->eof());
    QVERIFY(!m_list->canFetchMore());
}

void TestMemDataset::fieldsChangeOnlyWhileClosed()
{
    // The duplicate check ignores case, so "codigo" clashes with CODIGO; the message quotes the
    // name as given.
    QCOMPARE(errorText([&] { m_list->addField(QStringLiteral("codigo"), FieldType::Float); }),
             QStringLiteral("Duplicate field name 'codigo'"));
    m_list->open();
    QCOMPARE(errorText([&] { m_list->addField(QStringLiteral("X"), FieldType::Text); }),
             QStringLiteral("Cannot perform this operation on an open dataset"));
    QCOMPARE(errorText([&] { m_list->clearFields(); }),
             QStringLiteral("Cannot perform this operation on an open dataset"));
    m_list->close();
    m_list->clearFields();
    // With no fields, open fails and the list stays closed.
    QCOMPARE(errorText([&] { m_list->open(); }), QStringLiteral("Dataset has no fields"));
    QVERIFY(!m_list->isActive());
    m_list->addField(QStringLiteral("X"), FieldType::Float);
    m_list->open();
    QCOMPARE(m_list->fieldCount(), 1);
}

void TestMemDataset::rowsLiveUntilClose()
{
    m_list->open();
    add(1, QStringLiteral("Um"));
    add(3, QStringLiteral("Três"));
    m_list->first();
    // next leaves the cursor on row 3, so insert places the new row before it, between 1 and 3.
    m_list->next();
    m_list->insert();
    // The text " 2 " is converted into the integer field and reads back as qint64 2.
    m_list->fieldByName(QStringLiteral("CODIGO"))->setValue(QStringLiteral(" 2 "));
    m_list->fieldByName(QStringLiteral("DESCRICAO"))->setValue(QStringLiteral("Dois"));
    m_list->post();
    QCOMPARE(m_list->value(QStringLiteral("CODIGO")), QVariant(qint64(2)));
    QCOMPARE(rowsText(), QStringLiteral("1:Um 2:Dois 3:Três"));
    QCOMPARE(m_list->recordCount(), 3);

    // With these options, the lower-case "três" finds "Três".
    QVERIFY(m_list->locate(QStringLiteral("DESCRICAO"), {QStringLiteral("três")}, {true, false}));
    m_list->edit();
    m_list->fieldByName(QStringLiteral("DESCRICAO"))->setValue(QStringLiteral("Três e meio"));
    // cancel discards the edit and restores the posted value.
    m_list->cancel();
    QCOMPARE(m_list->value(QStringLiteral("DESCRICAO")), QVariant(QStringLiteral("Três")));
    m_list->edit();
    // The date text is parsed day first into the DateTime field.
    m_list->fieldByName(QStringLiteral("DATA"))->setValue(QStringLiteral("31/01/2024"));
    m_list->post();
    QCOMPARE(m_list->fieldByName(QStringLiteral("DATA"))->asDateTime().date(), QDate(2024, 1, 31));

    m_list->first();
    // Removing the first row leaves the cursor on the next one, now code 2.
    m_list->remove();
    QCOMPARE(m_list->value(QStringLiteral("CODIGO")), QVariant(qint64(2)));
    QCOMPARE(rowsText(), QStringLiteral("2:Dois 3:Três"));
    // Without cached updates, changes take effect at once, so nothing is pending.
    QVERIFY(!m_list->updatesPending());
    // Moving back past the start stops at bof instead of failing.
    QCOMPARE(m_list->moveBy(-5), -1);
    QVERIFY(m_list->bof());

    m_list->close();
    m_list->open();
    // Rows do not survive close.
    QVERIFY(m_list->isEmpty());
}

void TestMemDataset::eventsAndSignals()
{
    m_list->open();
    QStringList log;
    // A handler may change fields: this one sets a default, which fires onFieldChange before post.
    m_list->afterInsert.add([&](db::Dataset& ds) {
        log << "afterInsert";
        ds.fieldByName(QStringLiteral("DESCRICAO"))->setValue(QStringLiteral("novo"));
    });
    m_list->beforePost.add([&](db::Dataset& ds) {
        log << "beforePost " + ds.fieldByName(QStringLiteral("DESCRICAO"))->asString();
    });
    m_list->afterPost.add([&](db::Dataset&) { log << "afterPost"; });
    m_list->beforeDelete.add([&](db::Dataset&) { log << "beforeDelete"; });
    m_list->afterDelete.add([&](db::Dataset&) { log << "afterDelete"; });
    m_list->afterScroll.add(
        [&](db::Dataset& ds) { log << "scroll " + QString::number(ds.recNo()); });
    m_list->onFieldChange.add([&](db::Field& f) { log << "change " + f.name(); });
    QSignalSpy inserted(m_list.get(), &db::Dataset::rowsInserted);
    QSignalSpy removed(m_list.get(), &db::Dataset::rowsRemoved);
    m_list->append();
    m_list->post();
    m_list->remove();
    // After the only row is deleted, the scroll handler reports recNo 0 on the empty list.
    QCOMPARE(log, (QStringList{"afterInsert", "change DESCRICAO", "beforePost novo", "afterPost",
                               "beforeDelete", "afterDelete", "scroll 0"}));
    QCOMPARE(inserted.count(), 1);
    // The new row, the first of the list, is reported with the arguments 0 and 0.
    QCOMPARE(inserted.at(0), (QVariantList{0, 0}));
    QCOMPARE(removed.count(), 1);
    QVERIFY(m_list->isEmpty());
}

void TestMemDataset::cachedChangesCancelInMemory()
{
    m_list->setCachedUpdates(true);
    m_list->open();
    add(1, QStringLiteral("Um"));
    add(2, QStringLiteral("Dois"));
    // commitUpdates makes rows 1 and 2 the base that cancelUpdates returns to.
    m_list->commitUpdates();
    add(3, QStringLiteral("Três"));
    m_list->first();
    m_list->edit();
    m_list->fieldByName(QStringLiteral("DESCRICAO"))->setValue(QStringLiteral("Uno"));
    m_list->post();
    m_list->last();
    // last then prior lands on row 2, which is removed.
    m_list->prior();
    m_list->remove();
    QCOMPARE(rowsText(), QStringLiteral("1:Uno 3:Três"));
    // Undoes the insert of row 3, the rename to Uno and the removal of row 2.
    m_list->cancelUpdates();
    QCOMPARE(rowsText(), QStringLiteral("1:Um 2:Dois"));
}

QTEST_GUILESS_MAIN(TestMemDataset)
#include "tst_memdataset.moc"
