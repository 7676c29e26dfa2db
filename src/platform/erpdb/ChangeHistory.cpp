#include "ChangeHistory.h"

#include "platform/db/FieldType.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <sqlite3.h>
#include <vector>

namespace erpdb {

namespace {

// The history itself. A change's columns go with it; ID_REGISTRO is the key
// of the row changed in TABELA. A value is null when the column was null and
// an empty text when it held one (the embedded database can).
const char* const kHistoryDdl = R"sql(
-- Change history: one row per row written, one per column changed.
CREATE TABLE KAVRO_PCP.HISTORICO_ALTERACAO (
    ID_HISTORICO_ALTERACAO          NUMBER(12) NOT NULL PRIMARY KEY,
    DATA_ALTERACAO                  DATE NOT NULL,
    USUARIO_BANCO                   VARCHAR2(128) NOT NULL,
    USUARIO                         VARCHAR2(30),
    CODIGO_EMPRESA                  NUMBER(4),
    TABELA                          VARCHAR2(61) NOT NULL,
    ID_REGISTRO                     NUMBER(12) NOT NULL,
    OPERACAO                        VARCHAR2(1) NOT NULL CONSTRAINT CK_HISTORICO_ALTERACAO_OPERACAO CHECK (OPERACAO IN ('I', 'U', 'D'))
);
-- A company's changes newest first; a row's changes in order.
CREATE INDEX KAVRO_PCP.IX_HISTORICO_ALTERACAO_EMPRESA
    ON KAVRO_PCP.HISTORICO_ALTERACAO (CODIGO_EMPRESA, DATA_ALTERACAO, ID_HISTORICO_ALTERACAO);
CREATE INDEX KAVRO_PCP.IX_HISTORICO_ALTERACAO_REGISTRO
    ON KAVRO_PCP.HISTORICO_ALTERACAO (TABELA, ID_REGISTRO, ID_HISTORICO_ALTERACAO);

CREATE TABLE KAVRO_PCP.HISTORICO_ALTERACAO_COLUNA (
    ID_HISTORICO_ALTERACAO          NUMBER(12) NOT NULL REFERENCES KAVRO_PCP.HISTORICO_ALTERACAO (ID_HISTORICO_ALTERACAO) ON DELETE CASCADE,
    COLUNA                          VARCHAR2(30) NOT NULL,
    TIPO_VALOR                      VARCHAR2(1) NOT NULL CONSTRAINT CK_HISTORICO_ALTERACAO_COLUNA_TIPO_VALOR CHECK (TIPO_VALOR IN ('N', 'D', 'T')),
    VALOR_ANTERIOR                  VARCHAR2(4000),
    VALOR_NOVO                      VARCHAR2(4000),
    CONSTRAINT PK_HISTORICO_ALTERACAO_COLUNA PRIMARY KEY (ID_HISTORICO_ALTERACAO, COLUNA)
);

INSERT INTO main.ERPDB_SEQUENCE (NAME) VALUES ('KAVRO_PCP.SQ_HISTORICO_ALTERACAO');
)sql";

const char* const kSequence = "KAVRO_PCP.SQ_HISTORICO_ALTERACAO";

// A table whose changes are recorded, with its key and where its company is.
struct Recorded {
    const char* table;
    const char* key;
    // The parent whose CODIGO_EMPRESA the row takes, found by `parentKey`;
    // null: the row's own CODIGO_EMPRESA, or none with `company` false.
    const char* parent = nullptr;
    const char* parentKey = nullptr;
    bool company = true;
    // The one column recorded; null: every column, and inserts and deletes.
    const char* only = nullptr;
};

const Recorded recorded[] = {
    {"KAVRO_PCP.PARAMETROS", "ID_PARAMETROS"},
    {"KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO", "ID_PARAMETROS_PRODUTO_RETORNO",
     "KAVRO_PCP.PARAMETROS", "ID_PARAMETROS"},
    {"KAVRO_PCP.PARAMETROS_USUARIO_PALLET", "ID_PARAMETROS_USUARIO_PALLET"},
    {"KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO", "ID_PARAMETRO_USUARIO_LIBERACAO"},
    {"KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO", "ID_PARAMETRO_USUARIO_ESTORNO"},
    {"KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA", "ID_PARAMETRO_NUMERO_ETIQUETA"},
    {"KAVRO_PCP.PARAMETRO_BALANCA", "ID_PARAMETRO_BALANCA"},
    {"KAVRO_PCP.PARAMETRO_BALANCA_ITEM", "ID_PARAMETRO_BALANCA_ITEM", "KAVRO_PCP.PARAMETRO_BALANCA",
     "ID_PARAMETRO_BALANCA"},
    {"KAVRO_PCP.PARAMETRO_BALANCA_RFID", "ID_PARAMETRO_BALANCA_RFID", "KAVRO_PCP.PARAMETRO_BALANCA",
     "ID_PARAMETRO_BALANCA"},
    {"KAVRO_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", nullptr, nullptr, false,
     "IMPRIME_ETIQUETA_QUARTEIO"},
};

struct Column {
    QString name;
    char type; // N, D, T
    int scale; // of a number; -1: any
};

// The columns of `table` as the schema's DDL declares them.
std::vector<Column> columnsOf(const QString& ddl, const QString& table)
{
    static const QRegularExpression column(QStringLiteral(
        R"(^\s+([A-Z_0-9]+)\s+(NUMBER|VARCHAR2|DATE|INTEGER)(?:\((\d+)(?:,\s*(\d+))?\))?)"));
    std::vector<Column> columns;
    const QString header = QStringLiteral("CREATE TABLE %1 (").arg(table);
    const qsizetype start = ddl.indexOf(header);
    if (start < 0)
        return columns;
    const qsizetype end = ddl.indexOf(QLatin1String("\n);"), start);
    const QString body = ddl.mid(start + header.size(), end - start - header.size());
    for (const QString& line : body.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = column.match(line);
        if (!m.hasMatch())
            continue;
        const QString type = m.captured(2);
        if (type == QLatin1String("VARCHAR2"))
            columns.push_back({m.captured(1), 'T', -1});
        else if (type == QLatin1String("DATE"))
            columns.push_back({m.captured(1), 'D', -1});
        else if (type == QLatin1String("NUMBER") && !m.captured(3).isEmpty())
            columns.push_back({m.captured(1), 'N', m.captured(4).toInt()});
        else
            columns.push_back({m.captured(1), 'N', -1});
    }
    return columns;
}

// The value of a column of OLD or NEW as the history writes it.
QString textOf(const char* row, const Column& c)
{
    if (c.type == 'T')
        return QStringLiteral("%1.%2").arg(QLatin1String(row), c.name);
    return QStringLiteral("ERP_HISTORY_TEXT(%1.%2, '%3', %4)")
        .arg(QLatin1String(row), c.name, QString(QLatin1Char(c.type)))
        .arg(c.scale);
}

// True when the column's value changed as the history sees it: a number
// rewritten with digits its scale drops (the rounding trigger's own update)
// is no change. The text is compared only when the raw values differ.
QString changed(const Column& c)
{
    if (c.type == 'T')
        return QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(c.name);
    return QStringLiteral("(OLD.%1 IS NOT NEW.%1 AND %2 IS NOT %3)")
        .arg(c.name, textOf("OLD", c), textOf("NEW", c));
}

QString companyOf(const Recorded& r, const char* row)
{
    if (!r.company)
        return QStringLiteral("NULL");
    if (!r.parent)
        return QStringLiteral("%1.CODIGO_EMPRESA").arg(QLatin1String(row));
    // A child deleted with its parent finds it gone: its company is then the
    // one the parent's own deletion, recorded just before, wrote. A return
    // product written before its parameter row's first save takes the
    // session's company.
    return QStringLiteral(
               "COALESCE((SELECT CODIGO_EMPRESA FROM %1 WHERE %2 = %3.%2), "
               "(SELECT CODIGO_EMPRESA FROM KAVRO_PCP.HISTORICO_ALTERACAO WHERE TABELA = '%1' "
               "AND ID_REGISTRO = %3.%2 ORDER BY ID_HISTORICO_ALTERACAO DESC LIMIT 1), "
               "KAVRO__PKG_KAVRO__GET_EMPRESA())")
        .arg(QLatin1String(r.parent), QLatin1String(r.parentKey), QLatin1String(row));
}

// The body of one trigger: the key, the row, then the columns that changed.
QString body(const Recorded& r, const std::vector<Column>& columns, char operation)
{
    const char* row = operation == 'D' ? "OLD" : "NEW";
    const QString sequence = QLatin1String(kSequence);
    QStringList arms;
    for (const Column& c : columns) {
        const QString before = operation == 'I' ? QStringLiteral("NULL") : textOf("OLD", c);
        const QString after = operation == 'D' ? QStringLiteral("NULL") : textOf("NEW", c);
        const QString when = operation == 'U'   ? QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(c.name)
                             : operation == 'I' ? QStringLiteral("NEW.%1 IS NOT NULL").arg(c.name)
                                                : QStringLiteral("OLD.%1 IS NOT NULL").arg(c.name);
        arms << QStringLiteral("SELECT '%1' COLUNA, '%2' TIPO_VALOR, %3 ANTERIOR, %4 NOVO WHERE %5")
                    .arg(c.name, QString(QLatin1Char(c.type)), before, after, when);
    }
    return QStringLiteral(
               "BEGIN\n"
               "    UPDATE ERPDB_SEQUENCE SET LAST_VALUE = LAST_VALUE + INCREMENT_BY "
               "WHERE NAME = '%1';\n"
               "    INSERT INTO KAVRO_PCP.HISTORICO_ALTERACAO (ID_HISTORICO_ALTERACAO, "
               "DATA_ALTERACAO, USUARIO_BANCO, USUARIO, CODIGO_EMPRESA, TABELA, ID_REGISTRO, "
               "OPERACAO)\n"
               "    SELECT LAST_VALUE, ERP_SYSDATE(), '%2', KAVRO__PKG_KAVRO__GET_USUARIO(), %3, "
               "'%4', %5.%6, '%7' FROM ERPDB_SEQUENCE WHERE NAME = '%1';\n"
               "    INSERT INTO KAVRO_PCP.HISTORICO_ALTERACAO_COLUNA (ID_HISTORICO_ALTERACAO, "
               "COLUNA, TIPO_VALOR, VALOR_ANTERIOR, VALOR_NOVO)\n"
               "    SELECT (SELECT LAST_VALUE FROM ERPDB_SEQUENCE WHERE NAME = '%1'), COLUNA, "
               "TIPO_VALOR, ANTERIOR, NOVO FROM (\n        %8\n    ) WHERE ANTERIOR IS NOT NOVO;\n"
               "END;")
        .arg(sequence, QLatin1String(ChangeHistory::databaseUser()), companyOf(r, row),
             QLatin1String(r.table), QLatin1String(row), QLatin1String(r.key),
             QString(QLatin1Char(operation)), arms.join(QStringLiteral("\n        UNION ALL ")));
}

QString triggers(const QString& schemaDdl)
{
    QStringList out;
    for (const Recorded& r : recorded) {
        std::vector<Column> columns = columnsOf(schemaDdl, QLatin1String(r.table));
        if (r.only)
            std::erase_if(columns,
                          [&](const Column& c) { return c.name != QLatin1String(r.only); });
        const QString table = QLatin1String(r.table);
        const QString schema = table.section(u'.', 0, 0);
        const QString name = table.section(u'.', 1);
        QStringList when;
        for (const Column& c : columns)
            when << changed(c);
        out << QStringLiteral("CREATE TRIGGER %1.THU_%2 AFTER UPDATE%3 ON %4\nWHEN %5\n%6")
                   .arg(schema, name,
                        r.only ? QStringLiteral(" OF %1").arg(QLatin1String(r.only)) : QString(),
                        table, when.join(QStringLiteral("\n  OR ")), body(r, columns, 'U'));
        if (r.only)
            continue;
        out << QStringLiteral("CREATE TRIGGER %1.THI_%2 AFTER INSERT ON %3\n%4")
                   .arg(schema, name, table, body(r, columns, 'I'));
        // Before the row goes: the rows deleted with it (its scales and
        // antennas) then find their parent's company in the history.
        out << QStringLiteral("CREATE TRIGGER %1.THD_%2 BEFORE DELETE ON %3\n%4")
                   .arg(schema, name, table, body(r, columns, 'D'));
    }
    return out.join(QStringLiteral("\n\n"));
}

QString numberText(double value, int scale)
{
    if (scale >= 0)
        value = QLocale::c().toDouble(QString::number(value, 'f', scale));
    return db::variantToText(QVariant(value));
}

void historyText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* value = argv[0];
    const int kind = sqlite3_value_type(value);
    if (kind == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const unsigned char* type = sqlite3_value_text(argv[1]);
    const char t = type ? char(type[0]) : 'T';
    if ((kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) && t != 'T') {
        QString text;
        if (t == 'D')
            text = db::fromDayCount(sqlite3_value_double(value))
                       .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        else if (kind == SQLITE_INTEGER)
            text = QString::number(sqlite3_value_int64(value));
        else
            text = numberText(sqlite3_value_double(value), sqlite3_value_int(argv[2]));
        const QByteArray utf8 = text.toUtf8();
        sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    // Texts, and a text that a number or date column holds, as they are.
    sqlite3_result_value(ctx, value);
}

} // namespace

QString ChangeHistory::ddl(const QString& schemaDdl)
{
    return QString::fromUtf8(kHistoryDdl) + u'\n' + triggers(schemaDdl) + u'\n';
}

void ChangeHistory::installFunctions(sqlite3* db)
{
    sqlite3_create_function_v2(db, "ERP_HISTORY_TEXT", 3,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               historyText, nullptr, nullptr, nullptr);
}

const char* ChangeHistory::databaseUser()
{
    return "ERPDB";
}

} // namespace erpdb
