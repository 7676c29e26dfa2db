/*
 * Builds the ITEM fixture on a fresh test database. It creates the table, inserts three rows with
 * filled, zero and null values, and sets the modify and delete statements keyed by :OLD_ID. It
 * then opens an ordered query that posts through those statements. stored reads a column straight
 * from the database, so tests can compare it with what the query posted.
 */
#include "ItemTable.h"

ItemTable::ItemTable()
{
    m_db.exec(QStringLiteral("CREATE TABLE ITEM (ID NUMBER PRIMARY KEY, NOME VARCHAR2(20), "
                             "VALOR NUMBER, DATA DATE, ATIVO NUMBER, TIPO VARCHAR2(1), "
                             "HORA VARCHAR2(5), INICIO NUMBER, OBS VARCHAR2(200))"));
    // DATA is bound as a QDateTime at midnight, so row 1's date has no time part.
    m_db.exec(QStringLiteral("INSERT INTO ITEM VALUES (1, 'um', 1234.5, :data, 1, 'S', '08:30', "
                             "0.125, NULL)"),
              {{QStringLiteral("data"), QDateTime(QDate(2024, 3, 7), QTime(0, 0))}});
    m_db.exec(QStringLiteral("INSERT INTO ITEM VALUES (2, 'dois', NULL, NULL, 0, 'N', NULL, "
                             "NULL, NULL)"));
    m_db.exec(QStringLiteral("INSERT INTO ITEM VALUES (3, 'tres', -1.5, NULL, NULL, 'X', NULL, "
                             "NULL, NULL)"));
    m_update.setSql(db::UpdateKind::Modify,
                    {QStringLiteral("UPDATE ITEM SET NOME = :NOME, VALOR = :VALOR, DATA = :DATA,"),
                     QStringLiteral("ATIVO = :ATIVO, TIPO = :TIPO, HORA = :HORA,"),
                     QStringLiteral("INICIO = :INICIO, OBS = :OBS WHERE ID = :OLD_ID")});
    m_update.setSql(db::UpdateKind::Delete, {QStringLiteral("DELETE ITEM WHERE ID = :OLD_ID")});
    m_query.setDatabaseName(QStringLiteral("Data_Base"));
    m_query.setSql(QStringLiteral("SELECT ID, NOME, VALOR, DATA, ATIVO, TIPO, HORA, INICIO, OBS\n"
                                  "FROM ITEM ORDER BY ID"));
    // With m_update bound, post runs the Modify statement, and stored can then read the result
    // back.
    m_query.setUpdateObject(&m_update);
    m_query.open();
}

QVariant ItemTable::stored(int id, const QString& column) const
{
    // The column name is spliced into the SQL text, so it must be a real ITEM column. Only the ID
    // is bound, passed as a double.
    return m_db.value(QStringLiteral("SELECT %1 FROM ITEM WHERE ID = :id").arg(column),
                      {{QStringLiteral("id"), double(id)}});
}
