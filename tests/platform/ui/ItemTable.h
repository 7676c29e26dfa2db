#pragma once

#include "ErpTestDatabase.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

// The table ITEM of the control tests on a fresh ERP database, three rows, and
// a query over it whose posts are written at once:
//   ID  NOME    VALOR   DATA        ATIVO  TIPO  HORA    INICIO
//   1   um      1234.5  07/03/2024  1      S     08:30   0.125
//   2   dois    null    null        0      N     null    null
//   3   tres    -1.5    null        null   X     null    null
class ItemTable {
public:
    ItemTable();

    db::Query& query() { return m_query; }
    ErpTestDatabase& database() { return m_db; }
    // A column of the row with that ID as the database holds it now.
    QVariant stored(int id, const QString& column) const;

private:
    ErpTestDatabase m_db;
    db::UpdateSql m_update;
    db::Query m_query;
};
