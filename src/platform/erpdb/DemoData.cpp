/*
 * Fills the database with a fixed demonstration data set: companies and users, stock codes, label
 * layouts, a product catalogue, scales and antennas, and the parameter rows of two companies with
 * their lists and a scheduled job. DemoData::fill opens a savepoint and calls the fill functions
 * so that rows holding keys go in before the rows that name those keys. It then clears the change
 * history and resets sequences before releasing the savepoint. Most rows go through insertRows,
 * which prepares one INSERT per table and rebinds it for each row; insertRecord does the same for
 * a single row given as column and value pairs. Dates are day counts from day(), so each run
 * produces the same data except the job's two times, which follow the server clock.
 */
#include "DemoData.h"

#include "NativeStatement.h"
#include "OracleFunctions.h"
#include "Savepoint.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldType.h"

#include <QStringList>
#include <QVariant>
#include <cmath>
#include <initializer_list>
#include <sqlite3.h>
#include <utility>

namespace erpdb {

namespace {

using Row = QVariantList;
using Pair = std::pair<const char*, QVariant>;

// Shared invalid QVariant, passed wherever a column gets no value: in the row lists, and in the
// piece type and quartering flag binds of fillProducts.
const QVariant null;

// Inserts rows given in the order of `columns`; table and column names are
// fixed texts of this file.
void insertRows(sqlite3* db, const char* table, const QStringList& columns,
                std::initializer_list<Row> rows)
{
    // One placeholder per column, joined with commas below, so three columns give "?, ?, ?".
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // Prepared once per call and reused for every row. For table T with columns A and B the text
    // is INSERT INTO T (A, B) VALUES (?, ?). An empty row list prepares the statement but runs
    // nothing.
    NativeStatement stmt(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(QLatin1String(table), columns.join(QStringLiteral(", ")),
                                      marks.join(QStringLiteral(", "))));
    for (const Row& row : rows) {
        // Any mismatch throws DbError 913 naming the table, whether the row has more values than
        // columns or fewer. Rows before it in the list are already inserted, and the throw leaves
        // DemoData::fill before its savepoint is released.
        if (row.size() != columns.size())
            throw db::DbError(913,
                              QStringLiteral("too many values (%1)").arg(QLatin1String(table)));
        // Reset before binding, so the statement that ran for the previous row can take the next
        // row's values.
        stmt.reset();
        // Placeholders are numbered from 1, so value i of the row goes to parameter i + 1.
        for (int i = 0; i < row.size(); ++i)
            stmt.bindVariant(i + 1, row.at(i));
        stmt.run();
    }
}

// Builds the column list and the single row from the pairs in the order given. The two always have
// the same length, so the count check in insertRows never fails here; a repeated name would be
// sent to the database twice.
void insertRecord(sqlite3* db, const char* table, std::initializer_list<Pair> values)
{
    QStringList columns;
    Row row;
    for (const Pair& value : values) {
        columns << QLatin1String(value.first);
        row << value.second;
    }
    insertRows(db, table, columns, {row});
}

// Runs SQL text without parameters; used for the updates that set columns the insert lists leave
// out, and for the final cleanup.
void exec(sqlite3* db, const char* sql)
{
    NativeStatement::exec(db, sql);
}

QStringList cols(const char* list)
{
    // Splits a comma list into names. SkipEmptyParts drops the empty piece that a trailing or
    // doubled comma would make, but spaces are kept, so the lists in this file contain none.
    return QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Day counts of fixed dates, so that the demo is the same on every run.
double day(int year, int month, int dayOfMonth, double fraction = 0.0)
{
    // Adds fraction, a part of a day, to the whole day count of the date: the job times below
    // treat 0.125 as 03:00, and 0.375 likewise gives 09:00. The year, month and day must form a
    // valid QDate.
    return db::toDayCount(QDate(year, month, dayOfMonth)) + fraction;
}

// Companies 1 to 4 go in first because the employees, parameter rows and other tables below carry
// CODIGO_EMPRESA values from them.
void fillCompaniesAndUsers(sqlite3* db)
{
    insertRows(
        db, "KAVRO_FIS.EMPRESA", cols("CODIGO_EMPRESA,RAZAO_SOCIAL,NOME_FANTASIA,CNPJ,CIDADE,UF"),
        {
            {1, "Frigorífico Vale do Taquari Ltda", "Vale do Taquari", "12.345.678/0001-90",
             "Lajeado", "RS"},
            {2, "Frigorífico Serra Gaúcha S.A.", "Serra Gaúcha", "23.456.789/0001-01",
             "Caxias do Sul", "RS"},
            {3, "Carnes Pampa Alimentos Ltda", "Pampa Carnes", "34.567.890/0001-12", "Bagé", "RS"},
            {4, "Frigorífico Cerrado Carnes Ltda", "Cerrado Carnes", "45.678.901/0001-23",
             "Rio Verde", "GO"},
        });

    // Sets values on whatever CONFIG_KAVRO rows already exist. The statement has no WHERE, so
    // every row there gets these values, and an empty table is left unchanged.
    // CODIGO_EMPRESA_MATRIZ points at company 1, inserted just above.
    exec(db, "UPDATE KAVRO.CONFIG_KAVRO SET VERSAO_SISTEMA = '2024.03', "
             "GERAR_ESTOQUE_ABATE = 'NAO', UTILIZA_CONTABILIZACAO_ONLINE = 1, "
             "CODIGO_EMPRESA_MATRIZ = 1");

    // Two employees have a null USERNAME and three have situation 'I'. The usernames given here
    // are the ones that USUARIO_PERMISSAO and the parameter user lists below refer to.
    insertRows(
        db, "KAVRO_RH.FUNCIONARIO",
        cols("CODIGO_FUNCIONARIO,NOME,USERNAME,SITUACAO,CODIGO_EMPRESA,CARGO,DATA_ADMISSAO"),
        {
            {1, "João Carlos Pereira", "JPEREIRA", "A", 1, "Supervisor de Produção",
             day(2012, 3, 5)},
            {2, "Maria Aparecida Souza", "MSOUZA", "A", 1, "Encarregada de Expedição",
             day(2015, 8, 17)},
            {3, "Antônio Ribeiro", "ARIBEIRO", "A", 1, "Planejador de Produção", day(2018, 1, 22)},
            {4, "Luciana Martins", "LMARTINS", "I", 1, "Analista de Qualidade", day(2010, 6, 1)},
            {5, "Carlos Eduardo Lima", null, "A", 1, "Operador de Balança", day(2020, 9, 14)},
            {6, "Fernanda Costa", "FCOSTA", "A", 2, "Supervisora de Desossa", day(2016, 4, 11)},
            {7, "Paulo Henrique Schmitt", "PSCHMITT", "A", 2, "Gerente Industrial",
             day(2009, 2, 2)},
            {8, "Rosângela Müller", "RMULLER", "I", 2, "Auxiliar Administrativo", day(2011, 10, 3)},
            {9, "Ederson Klein", null, "I", 2, "Operador de Câmara", day(2019, 5, 20)},
            {10, "Tiago Becker", "TBECKER", "A", 3, "Encarregado de Abate", day(2021, 7, 12)},
            {11, "Administrador Kavro", "KAVRO", "A", 1, "Administrador do Sistema",
             day(2008, 1, 2)},
            {12, "Usuário de Consulta", "CONSULTA", "A", 1, "Auditoria", day(2022, 3, 1)},
        });

    // One row per username with three 0/1 flags. The CONSULTA row sets all three to 1 and the
    // KAVRO row sets all three to 0.
    insertRows(db, "KAVRO.USUARIO_PERMISSAO", cols("USERNAME,NO_INSERT,NO_UPDATE,NO_DELETE"),
               {
                   {"KAVRO", 0, 0, 0},
                   {"CONSULTA", 1, 1, 1},
                   {"JPEREIRA", 0, 0, 0},
                   {"MSOUZA", 0, 0, 1},
                   {"ARIBEIRO", 0, 1, 1},
                   {"FCOSTA", 0, 0, 0},
                   {"PSCHMITT", 0, 0, 0},
                   {"TBECKER", 1, 0, 1},
               });
}

// Stock codes that the parameter rows name: the movement type codes fill most columns of
// KAVRO_PCP.PARAMETROS, and address 1 is company 1's ENDERECO_ALMOX_QUARTEIO.
void fillStock(sqlite3* db)
{
    // Row 7 leaves INCIDE_VALOR_CUSTO null, so this column holds a null as well as 0 and 1.
    insertRows(db, "KAVRO_MAT.ESPECIE", cols("CODIGO_ESPECIE,DESCRICAO,INCIDE_VALOR_CUSTO"),
               {
                   {1, "Produção", 1},
                   {2, "Transferência entre Filiais", 0},
                   {3, "Compra", 1},
                   {4, "Devolução", 0},
                   {5, "Ajuste de Inventário", 1},
                   {6, "Ajuste de Quebra", 0},
                   {7, "Remessa para Armazenagem", null},
                   {8, "Venda", 1},
               });

    // Codes 101 to 122 have OPERACAO 'E' and codes 201 to 215 have 'S'. Each CODIGO_ESPECIE is one
    // of the eight rows inserted just above.
    insertRows(
        db, "KAVRO_MAT.TIPO_MOVIMENTACAO",
        cols(
            "CODIGO_TIPO_MOVIMENTACAO,DESCRICAO,OPERACAO,CODIGO_ESPECIE,ESPECIE_RELACIONADA,ATIVO"),
        {
            {101, "Entrada de Produção", "E", 1, "OP", 1},
            {102, "Entrada de Reprocesso", "E", 1, "OP", 1},
            {103, "Entrada de Reclassificação", "E", 1, "OP", 1},
            {104, "Transferência entre Filiais - Entrada", "E", 2, "NFT", 1},
            {105, "Devolução de Venda", "E", 4, "NFD", 1},
            {106, "Compra de Materiais", "E", 3, "NFE", 1},
            {107, "Compra de Produtos", "E", 3, "NFE", 1},
            {108, "Importação de Produtos", "E", 3, "DI", 1},
            {109, "Cancelamento de NF-e", "E", 4, "NFE", 1},
            {110, "Entrada Quarteio", "E", 1, "OP", 1},
            {111, "Ajuste Automático Quarteio - Entrada", "E", 6, "AJ", 1},
            {112, "Estorno de Saída", "E", 1, "EST", 1},
            {113, "Entrada Balanço de Inventário", "E", 5, "INV", 1},
            {114, "Entrada Transformação de Produto", "E", 1, "TRF", 1},
            {115, "Ajuste Quebra de Frio - Entrada", "E", 6, "AJ", 1},
            {116, "Entrada Remessa para Armazenagem", "E", 7, "NFR", 1},
            {117, "Estorno Remessa Armazenagem - Entrada", "E", 7, "NFR", 1},
            {118, "Entrada Retorno de Beneficiamento", "E", 1, "NFB", 1},
            {119, "Entrada Pesagem de Produto", "E", 1, "OP", 1},
            {120, "Estorno de Requisição", "E", 5, "REQ", 1},
            {121, "Transferência Exportação - Entrada", "E", 2, "NFT", 1},
            {122, "Entrada Ajuste sem Custo", "E", 2, "AJ", 1},
            {201, "Saída Matéria-Prima Desossa", "S", 1, "OP", 1},
            {202, "Saída de Reprocesso", "S", 1, "OP", 1},
            {203, "Saída de Reclassificação", "S", 1, "OP", 1},
            {204, "Saída Expedição de Venda", "S", 8, "NFS", 1},
            {205, "Saída Quarteio", "S", 1, "OP", 1},
            {206, "Ajuste Automático Quarteio - Saída", "S", 6, "AJ", 1},
            {207, "Estorno de Entrada", "S", 1, "EST", 1},
            {208, "Saída Balanço de Inventário", "S", 5, "INV", 1},
            {209, "Saída Transformação de Produto", "S", 1, "TRF", 1},
            {210, "Ajuste Quebra de Frio - Saída", "S", 6, "AJ", 1},
            {211, "Saída Remessa para Armazenagem", "S", 7, "NFR", 1},
            {212, "Estorno Remessa Armazenagem - Saída", "S", 7, "NFR", 1},
            {213, "Saída para Beneficiamento Externo", "S", 1, "NFB", 1},
            {214, "Saída de Abate", "S", 1, "OP", 1},
            {215, "Transferência entre Filiais - Saída", "S", 2, "NFT", 1},
        });

    // Reason 1 is the one company 2's parameter row names for the inactive-product blocking;
    // reasons 2 and 6 are inactive.
    insertRows(db, "KAVRO_MAT.MOTIVO_BLOQUEIO_MATERIAL",
               cols("ID_MOTIVO_BLOQUEIO_MATERIAL,DESCRICAO,TIPO,ATIVO"),
               {
                   {1, "Produto sem produção/movimentação", "I", 1},
                   {2, "Produto inativo por desuso (antigo)", "I", 0},
                   {3, "Avaria na embalagem", "Q", 1},
                   {4, "Análise laboratorial pendente", "Q", 1},
                   {5, "Bloqueio fiscal", "F", 1},
                   {6, "Recolhimento de lote", "Q", 0},
               });

    // Addresses 1 to 3 belong to company 1 and addresses 4 and 5 to company 2.
    insertRows(db, "KAVRO_MAT.ENDERECO_ALMOXARIFADO",
               cols("ID_ENDERECO_ALMOXARIFADO,CODIGO_EMPRESA,DESCRICAO"),
               {
                   {1, 1, "Câmara 01 - Resfriamento"},
                   {2, 1, "Câmara 02 - Congelados"},
                   {3, 1, "Túnel de Congelamento"},
                   {4, 2, "Câmara de Quarteio"},
                   {5, 2, "Expedição"},
               });
}

// Layout ids 1 to 11 and 21 to 23 are named by the companies' parameter rows. The rows with ATIVO
// 0 are 12, 13, 24 and 32, and the same file names repeat between companies.
void fillLabels(sqlite3* db)
{
    insertRows(db, "KAVRO_VEN.LAYOUT_EXP",
               cols("ID_LAYOUT_EXP,DESCRICAO,CODIGO_EMPRESA,ATIVO,ARQUIVO_LAYOUT"),
               {
                   {1, "Etiqueta Caixa Padrão 100x100", 1, 1, "caixa_padrao.prn"},
                   {2, "Etiqueta Pallet", 1, 1, "pallet.prn"},
                   {3, "Etiqueta Pallet Misto", 1, 1, "pallet_misto.prn"},
                   {4, "Etiqueta Pallet Homogêneo", 1, 1, "pallet_homogeneo.prn"},
                   {5, "Etiqueta Pallet com Peso", 1, 1, "pallet_peso.prn"},
                   {6, "Etiqueta Porcionado Individual", 1, 1, "porcionado_ind.prn"},
                   {7, "Etiqueta Porcionado Final", 1, 1, "porcionado_final.prn"},
                   {8, "Etiqueta Gancheira", 1, 1, "gancheira.prn"},
                   {9, "Etiqueta Corte Menor", 1, 1, "corte_menor.prn"},
                   {10, "Etiqueta Quarteio", 1, 1, "quarteio.prn"},
                   {11, "Etiqueta Pré-Pesagem", 1, 1, "pre_pesagem.prn"},
                   {12, "Etiqueta Caixa Antiga 2015", 1, 0, "caixa_2015.prn"},
                   {13, "Etiqueta Pallet Antiga", 1, 0, "pallet_antigo.prn"},
                   {14, "Etiqueta Exportação China", 1, 1, "exportacao_china.prn"},
                   {21, "Etiqueta Caixa Padrão", 2, 1, "caixa.prn"},
                   {22, "Etiqueta Pallet", 2, 1, "pallet.prn"},
                   {23, "Etiqueta Quarteio", 2, 1, "quarteio.prn"},
                   {24, "Etiqueta Caixa 2019", 2, 0, "caixa_2019.prn"},
                   {31, "Etiqueta Caixa", 3, 1, "caixa.prn"},
                   {32, "Etiqueta Pallet Desativada", 3, 0, "pallet.prn"},
               });

    // Barcode row 1 is company 1's CODIGO_BARRAS_PADRAO.
    insertRows(db, "KAVRO_PCP.PARAMETRO_CODIGO_BARRAS",
               cols("ID_PARAMETRO_CODIGO_BARRAS,CODIGO_EMPRESA,CAMPO_CHAVE,DESCRICAO,MASCARA"),
               {
                   {1, 1, "GS1-128", "Código de Barras GS1-128 Padrão", "(01)(3102)(13)(21)"},
                   {2, 1, "DUN-14", "DUN-14 Caixa Master", "99999999999999"},
                   {3, 2, "EAN-13", "EAN-13 Varejo", "9999999999999"},
                   {4, 3, "INTERNO", "Código Interno de Rastreabilidade", "SSSS/DD/MM/AA-XX"},
               });

    // Lot row 1 is company 1's LOTE_PRODUCAO.
    insertRows(db, "KAVRO_PCP.PARAMETRO_LOTE",
               cols("ID_PARAMETRO_LOTE,CODIGO_EMPRESA,DESCRICAO,NUMERO_LOTE"),
               {
                   {1, 1, "Lote Diário de Abate", 245},
                   {2, 2, "Lote Semanal de Desossa", 37},
               });

    // Reasons 1 and 2 are the ID_MOTIVO_ESTORNO of companies 1 and 2; reason 5 is inactive.
    insertRows(db, "KAVRO_PCP.MOTIVO_ESTORNO_PRODUCAO", cols("ID_MOTIVO_ESTORNO,DESCRICAO,ATIVO"),
               {
                   {1, "Erro de pesagem", 1},
                   {2, "Etiqueta ilegível", 1},
                   {3, "Produto trocado na balança", 1},
                   {4, "Embalagem danificada", 1},
                   {5, "Motivo antigo (não utilizar)", 0},
               });
}

// One cut of the catalogue; fillProducts writes one product for each pairing of a cut with a
// presentation.
struct Cut {
    const char* name;
    // One of the codes inserted into CLASSIFICACAO_PRODUTO; "CAR" also decides the quartering
    // flag.
    const char* classification;
    // Bound to TIPO_PECA, where 0 becomes the null QVariant instead of a number.
    int pieceType; // 0: none
};

// Seven presentations of each cut give the product catalogue.
void fillProducts(sqlite3* db)
{
    // Classifications go in before the products that carry them.
    insertRows(db, "KAVRO_VEN.CLASSIFICACAO_PRODUTO", cols("TIPO_CLASSIFICACAO,DESCRICAO"),
               {
                   {"CCO", "Corte com Osso"},
                   {"CSO", "Corte sem Osso"},
                   {"MIU", "Miúdos"},
                   {"CAR", "Carcaça e Quartos"},
                   {"SUB", "Subprodutos"},
               });

    // 33 cuts, whose order fixes the sequence numbers: cut k takes sequences 7(k-1)+1 to 7k, so
    // the three CAR cuts hold 1 to 21.
    static const Cut cuts[] = {
        {"Quarto Traseiro", "CAR", 1},
        {"Quarto Dianteiro", "CAR", 3},
        {"Ponta de Agulha", "CAR", 2},
        {"Costela Janela com Osso", "CCO", 2},
        {"T-Bone", "CCO", 1},
        {"Chuleta", "CCO", 1},
        {"Ossobuco", "CCO", 3},
        {"Costela Minga", "CCO", 2},
        {"Picanha", "CSO", 1},
        {"Alcatra", "CSO", 1},
        {"Maminha", "CSO", 1},
        {"Fraldinha", "CSO", 2},
        {"Contrafilé", "CSO", 1},
        {"Filé Mignon", "CSO", 1},
        {"Coxão Mole", "CSO", 1},
        {"Coxão Duro", "CSO", 1},
        {"Patinho", "CSO", 1},
        {"Lagarto", "CSO", 1},
        {"Músculo Traseiro", "CSO", 1},
        {"Acém", "CSO", 3},
        {"Paleta", "CSO", 3},
        {"Cupim", "CSO", 3},
        {"Peito", "CSO", 3},
        {"Pescoço", "CSO", 3},
        {"Músculo Dianteiro", "CSO", 3},
        {"Fígado", "MIU", 0},
        {"Coração", "MIU", 0},
        {"Língua", "MIU", 0},
        {"Rabo", "MIU", 0},
        {"Bucho", "MIU", 0},
        {"Sebo Industrial", "SUB", 0},
        {"Osso Moído", "SUB", 0},
        {"Costela do Dianteiro com Osso", "CCO", 3},
    };
    // Seven presentations, so 33 × 7 = 231 products with sequences 1 to 231. The index of a
    // presentation in this list is the number the quartering flag tests.
    static const char* const presentations[] = {
        "Resfriado Cx 20kg",
        "Congelado Cx 20kg",
        "Resfriado a Vácuo",
        "Congelado IQF",
        "Exportação Cx 25kg",
        "Porcionado 1kg",
        "Granel",
    };

    // One statement serves all 231 rows. UNIDADE is fixed as 'KG' in the SQL, which leaves nine
    // parameters.
    NativeStatement stmt(
        db, QStringLiteral("INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, "
                           "DESCRICAO, TIPO_CLASSIFICACAO, TIPO_PECA, ATIVO, UNIDADE, PESO_MEDIO, "
                           "IMPRIME_ETIQUETA_QUARTEIO, DATA_CADASTRO) "
                           "VALUES (?, ?, ?, ?, ?, ?, 'KG', ?, ?, ?)"));
    // Incremented before each row, so the first product gets 1 and the last gets 231. The
    // movements and return rows below refer to these numbers.
    int sequence = 0;
    for (const Cut& cut : cuts) {
        // Counts presentations 0 to 6 within one cut and restarts at 0 for the next cut.
        int presentation = 0;
        for (const char* name : presentations) {
            ++sequence;
            // Cut name followed by presentation. For example, the ninth cut with the seventh
            // presentation is sequence 8 × 7 + 7 = 63, "Picanha Granel".
            const QString description =
                QStringLiteral("%1 %2").arg(QString::fromUtf8(cut.name), QString::fromUtf8(name));
            // Every thirteenth product is out of the catalogue ('I'); every
            // nineteenth is blocked for sale ('B').
            const char* active = sequence % 13 == 0 ? "I" : sequence % 19 == 0 ? "B" : "D";
            // True only for cuts 1 to 3, which are sequences 1 to 21.
            const bool quarter = QLatin1String(cut.classification) == QLatin1String("CAR");
            stmt.reset();
            stmt.bindVariant(1, sequence);
            // Codes step by ten from 100010: sequence 1 gives "100010" and sequence 231 gives
            // "102310".
            stmt.bindVariant(2, QString::number(100000 + sequence * 10));
            stmt.bindVariant(3, description);
            stmt.bindVariant(4, QString::fromLatin1(cut.classification));
            stmt.bindVariant(5, cut.pieceType == 0 ? null : QVariant(cut.pieceType));
            stmt.bindVariant(6, QString::fromLatin1(active));
            // Average weight cycles through seven values: a sequence % 7 of 0 gives 18.0, 1 gives
            // 19.25, and so on up to 6, which gives 25.5.
            stmt.bindVariant(7, 18.0 + (sequence % 7) * 1.25);
            // The first two presentations of a CAR cut get 1. Every other product gets 0 when its
            // sequence is odd and null when it is even. So sequence 1 gives 1, sequence 3 (a CAR
            // cut, presentation 2) gives 0, and sequence 4 gives null.
            stmt.bindVariant(8, quarter && presentation < 2 ? QVariant(1)
                                                            : (sequence % 2 ? QVariant(0) : null));
            // The sequence gives a year offset of 0 to 8, a month of 1 to 12 and a day of 1 to 28.
            // Keeping the day at 28 or below makes the date valid in every month. Sequence 10
            // gives offset 1, month 11, day 11.
            stmt.bindVariant(9, day(2015 + sequence % 9, 1 + sequence % 12, 1 + sequence % 28));
            stmt.run();
            // Advanced after the row, so the flag test above sees 0 for the first presentation of
            // each cut.
            ++presentation;
        }
    }

    // Movements for the inactive-product blocking: products 9 to 14 moved in
    // company 2 long ago, products 15 and 16 recently.
    insertRows(db, "KAVRO_MAT.MOVIMENTO_ESTOQUE",
               cols("ID_MOVIMENTO_ESTOQUE,CODIGO_EMPRESA,SEQUENCIAL_PRODUTO,"
                    "CODIGO_TIPO_MOVIMENTACAO,DATA_MOVIMENTO,PESO"),
               {
                   {1, 2, 9, 101, day(2022, 5, 10, 0.375), 480.5},
                   {2, 2, 10, 101, day(2022, 6, 2, 0.41), 312.0},
                   {3, 2, 11, 204, day(2022, 8, 15, 0.6), 120.25},
                   {4, 2, 12, 101, day(2023, 1, 9, 0.33), 250.0},
                   {5, 2, 13, 101, day(2023, 2, 20, 0.5), 98.4},
                   {6, 2, 14, 204, day(2023, 3, 1, 0.7), 77.0},
                   {7, 2, 15, 101, day(2030, 1, 2, 0.4), 510.0},
                   {8, 2, 16, 101, day(2030, 1, 3, 0.45), 505.5},
                   {9, 1, 9, 101, day(2024, 2, 26, 0.35), 620.0},
                   {10, 1, 10, 204, day(2024, 2, 27, 0.55), 300.0},
               });
}

// Scales and antennas go in before fillCompanyOne, whose workstation and item rows refer to scale
// ids 1 to 4 and antenna ids 1 to 3.
void fillDevices(sqlite3* db)
{
    // Each scale row gives the framing and position fields of its output. Row 5 leaves most of
    // them null and turns stabilisation off, and row 4 is the only row that sets the
    // weighing-sequence position and size.
    insertRows(
        db, "KAVRO_PCP.BALANCA",
        cols("ID_BALANCA,NOME_MODELO_BALANCA,ROTINA,CARACTER_INICIO,CARACTER_FIM,"
             "POSICAO_CARATER_ESTABILIZACAO,CARACTER_PESO,POSICAO_INICIO_PESO,TAMANHO_PESO,"
             "CASAS_DECIMAIS_PESO,UTILIZA_ESTABILIZACAO_BALANCA,"
             "QUANTIDADE_VERIFICACAO_PESO,PROTOCOLO_CAPTURA_PESO,FORMA_ENVIO_PESO,"
             "POSICAO_INICIO_SEQ_PESAGEM,TAMANHO_SEQ_PESAGEM"),
        {
            {1, "Toledo 9091 Genérica", "G", "\x02", "\x0D", 2, " ", 5, 6, 3, 1, 3, 0, 0, null,
             null},
            {2, "Toledo Prix 3 Fit", "G", "\x02", "\x03", 1, "E", 3, 7, 3, 1, 2, 1, 0, null, null},
            {3, "Filizola ID-M (Rotina Fixa)", "F", "\x02", "\x0D", 1, " ", 2, 6, 2, 1, 3, 0, 0,
             null, null},
            {4, "Alfa 3102C", "G", "\x02", "\x0D", 2, "S", 4, 7, 3, 1, 4, 0, 1, 12, 3},
            {5, "Tru-Test XR5000", "G", null, "\x0D", null, null, null, null, null, 0, null, 2, 0,
             null, null},
            {6, "Digitron UL (Rotina Fixa)", "F", "\x02", "\x03", 1, "0", 2, 6, 3, 1, 3, 0, 0, null,
             null},
        });

    // Antennas 1 and 2 have an IP and port, antenna 3 has a serial port in PORTA and no IP, and
    // antenna 4 has neither.
    insertRows(db, "KAVRO_PCP.ANTENA_RFID",
               cols("ID_ANTENA_RFID,DESCRICAO,TIPO_COMUNICACAO,MODELO_LEITOR,TEMPO_LEITURA,IP,"
                    "PORTA,DELIMITADOR_RFID"),
               {
                   {1, "Antena Entrada Desossa", "T", 2, 500, "192.168.10.51", "5084", ";"},
                   {2, "Antena Saída Desossa", "T", 2, 500, "192.168.10.52", "5084", ";"},
                   {3, "Antena Doca Expedição 1", "S", 1, 800, null, "COM3", "\x0D"},
                   {4, "Antena Balcão USB", "U", 1, 300, null, null, "\x0D"},
               });

    // One row each for companies 1 and 2, each with a minimum carcass weight below its maximum.
    insertRows(db, "KAVRO_PEC.PARAMETROS",
               cols("ID_PARAMETROS,CODIGO_EMPRESA,UTILIZA_PISTOLA_CLASSIFICADORA,"
                    "PESO_MINIMO_CARCACA,PESO_MAXIMO_CARCACA"),
               {
                   {1, 1, 1, 180.0, 420.0},
                   {2, 2, 0, 160.0, 400.0},
               });
}

// Company 1: a complete row with workstations and every satellite list.
void fillCompanyOne(sqlite3* db)
{
    // Company 1's full parameter row, one column per pair. Its numbers are keys inserted earlier:
    // movement types from fillStock, layouts 1 to 11, barcode row 1, lot 1, reversal reason 1 and
    // address 1. Some types fill more than one column, for example 112 for both ESTORNO_SAIDA and
    // ESTORNO_EXPEDICAO.
    insertRecord(
        db, "KAVRO_PCP.PARAMETROS",
        {
            {"ID_PARAMETROS", 1},
            {"CODIGO_EMPRESA", 1},
            {"PRODUCAO", 101},
            {"DESOSSA", 201},
            {"ABATE", 214},
            {"DEVOLUCAO", 105},
            {"EXPEDICAO", 204},
            {"PERCENTUAL_VARIACAO_PESO", 2.5},
            {"ID_LAYOUT_EXP", 1},
            {"LAYOUT_PALLET", 2},
            {"HORA_INICIO_DIA", 0.25},
            {"ATUALIZA_TARA_EMBALAGEM", 1},
            {"INICIO_PRODUCAO", day(2012, 1, 2)},
            {"FINALIZA_ORDEM_AUTOMATICO", 0},
            {"LAYOUT_PALLET_EAN", 3},
            {"LAYOUT_PALLET_HOMOGENEO", 4},
            {"LAYOUT_PALLET_PESO", 5},
            {"PESO_MEDIO_PALLET", 980.5},
            {"CODIGO_BARRAS_PADRAO", 1},
            {"INFORMAR_LAYOUT_REPROCESSO", 0},
            {"INICIO_ESTOQUE", day(2012, 1, 2)},
            {"SQL_CODIGO_BARRAS",
             "SELECT E.NUMERO_ETIQUETA, E.PESO_LIQUIDO\r\n  FROM KAVRO_PCP.ETIQUETA E\r\n"
             " WHERE E.ID_ETIQUETA = :ID_ETIQUETA"},
            {"IMPRESSAO_AUTOMATICA_PRODUCAO", 0},
            {"IMPRESSAO_AUTOMATICA_MIUDOS", 1},
            {"IMPRESSAO_AUTOMATICA_TENDAL", 1},
            {"SQL_CARNE_COM_OSSO", "SELECT C.SEQUENCIA, C.PESO\r\n  FROM KAVRO_PCP.CARCACA C\r\n"
                                   " WHERE C.ID_CARCACA = :ID_CARCACA"},
            {"RECEPCAO_ENTRADA", 104},
            {"RECEPCAO_DEVOLUCAO", 105},
            {"TARA_FIXA_DESOSSA", 0},
            {"TARA_CARRETILHA", 1.85},
            {"TARA_GANCHEIRA", 12.5},
            {"DIAS_LIMITE_PRODUCAO", 3},
            {"LIMITE_PESO_MINIMO", 50},
            {"LIMITE_PESO_MAXIMO", 100},
            {"UTILIZA_ESTOCAGEM_PRODUCAO", 0},
            {"UTILIZA_ESTOCAGEM_MIUDOS", 0},
            {"PRODUCAO_POR_LOCAL", 0},
            {"RECEPCAO_ENTRADA_MATERIAL", 106},
            {"UTILIZA_DATA_PRODUCAO_ITEM", 0},
            {"PECAS_MAXIMA_GANCHEIRA", 12},
            {"IMP_ETIQUETA_MONTAGEM_PALLET", 1},
            {"TIPO_MOV_QUARTEIO_ENTRADA", 110},
            {"TIPO_MOV_QUARTEIO_SAIDA", 205},
            {"ENDERECO_ALMOX_QUARTEIO", 1},
            {"USA_ORDEM_PRODUCAO_GENERICA", 0},
            {"QUANTIDADE_MAX_ETIQ_MULTIPLA", 5},
            {"LAYOUT_QUARTEIO", 10},
            {"UTILIZA_CONTROLE_PRODUCAO", 1},
            {"UTILIZA_MOTIVO_ESTORNO", 1},
            {"FILTRAR_ORDEM_VENDA_LINHA", 0},
            {"RECEPCAO_TRANSFERENCIA_EXP", 121},
            {"DESCLASSIFICA_CARCARCA_PH", 1},
            {"PH_MINIMO", 5.4},
            {"PH_MAXIMO", 5.9},
            {"LIMITE_PESO_MINIMO_QUARTEIO", 50},
            {"UTILIZA_PALLET_INVENTARIO", 0},
            {"UTILIZA_DATA_BASE_INVENTARIO", 0},
            {"ESTORNO_ENTRADA", 207},
            {"ESTORNO_SAIDA", 112},
            {"REPROCESSAMENTO", 102},
            {"SAIDA_BALANCO_PRODUTO", 208},
            {"ENTRADA_BALANCO_PRODUTO", 113},
            {"ESTORNO_EXPEDICAO", 112},
            {"RECEPCAO_COMPRA_PRODUTOS", 107},
            {"ID_TIPO_MOVIM_PESAGEM_PRODUTO", 119},
            {"RELACIONA_RECEPCAO_COM_OP", 0},
            {"PERMITE_LEITURA_PALLET_INVENT", 1},
            {"ORDEM_PRODUCAO_QUARTEIO", 0},
            {"DECOMPOSICAO_ENTRADA", 114},
            {"DECOMPOSICAO_SAIDA", 209},
            {"LAYOUT_PORCIONADO", 6},
            {"ID_LAYOUT_PORCIONADO_FINAL", 7},
            {"REQUISICAO_ESTORNO", 120},
            {"INFORMAR_ENDERECO", 0},
            {"LAYOUT_GANCHEIRA", 8},
            {"LAYOUT_CORTE_MENOR", 9},
            {"TP_MOV_QUARTEIO_AUTO_AJUSTE_E", 111},
            {"TP_MOV_QUARTEIO_AUTO_AJUSTE_S", 206},
            {"TP_MOV_DESOSSA_AJUSTE_SAIDA", 210},
            {"TP_MOV_DESOSSA_AJUSTE_ENTRADA", 115},
            {"EXIBIR_FATOR_FICHA", 0},
            {"UTILIZA_BLOQ_MOT_DESCLAS_QUART", 0},
            {"UTILIZA_BLOQ_DESTINO_PALLET_OV", 0},
            {"INFORMA_CAMARA_ENDERECAMENTO", 1},
            {"UTILIZA_QUEBRA_FRIO_DESOSSA", 1},
            {"TP_MOV_EXPEDICAO_AJUSTE_SAIDA", 210},
            {"TP_MOV_EXPEDICAO_AJUSTE_ENTDA", 115},
            {"UTILIZA_QUEBRA_FRIO_EXPEDICAO", 1},
            {"RECEPCAO_IMPORTACAO_PRODUTO", 108},
            {"EXIGE_PRODUTO_MATERIA_PRIMA_OP", 0},
            {"TIPO_MOV_ENTRADA_REMESSA", 116},
            {"TIPO_MOV_SAIDA_REMESSA_ARMAZEM", 211},
            {"TIPO_MOV_ESTORNO_ENT_REMESSA", 117},
            {"TIPO_MOV_ESTORNO_SAIDA_REMESSA", 212},
            {"IMPRIME_ETIQ_ESTOQUE_QUARTOS", 2},
            {"RECEPCAO_CANCELAMENTO_NFE", 109},
            {"PRODUTO_VENCIDO_INVENTARIO", 1},
            {"DIAS_AVENCER_INVENTARIO", 10},
            {"UTILIZA_PERMISSAO_PALLET_MISTO", 0},
            {"CONTROLA_PRODUCAO_TERMINAL", 0},
            {"TP_MOV_ENTRADA_BENEFICIAMENTO", 118},
            {"TP_MOV_SAIDA_BENEFICIAMENTO", 213},
            {"TP_MOV_EST_ENT_BENEFICIAMENTO", 112},
            {"TP_MOV_ESTSAIDA_BENEFICIAMENTO", 207},
            {"DATA_ABATE_MERCADO_DESTINO", 1},
            {"UTILIZA_QUARTEIO_EXPEDICAO", 0},
            {"RECLAS_PRODUTOS_ENTR_DESOSSA", 0},
            {"DESMONTAR_GANCHEIRA_AUTOMATIC", 1},
            {"IMPRIMIR_ETQ_GANCHEIRA_PALLET", 0},
            {"LOCALIZA_MATERIA_PRIMA_DESOSSA", 0},
            {"VALIDAR_PADRAO_ETQ_RASTREAB", 1},
            {"PADRAO_ETQ_RASTREABILIDADE", "N"},
            {"DESMONTAR_PALLET_LER_ETQ_EXP", 0},
            {"DESMONTAR_PALLET_COMP_PADRAO", "P"},
            {"BLOQUEIA_QUARTEIO_PESAGEM_CONF", 0},
            {"TEMPO_OCIOSO_CTRL_PARADAS", 15},
            {"UTILIZA_CONTROLE_PARADAS", 1},
            {"ID_MOTIVO_ESTORNO", 1},
            {"REPROCESSAMENTO_SAIDA", 202},
            {"RECLASSIFICACAO", 103},
            {"RECLASSIFICACAO_SAIDA", 203},
            {"DATA_PRODUCAO_IGUAL_DATA_ABATE", 0},
            {"ULTIMAS_CONFERENCIAS_CARCACAS", 1},
            {"QUANTIDADE_PESAGENS_EXIBICAO", 10},
            {"EXIBIR_PESO_ABATE", 1},
            {"MASCARA_CODIGO_RASTREABILIDADE", "ssss/dd/mm/aa-XX-Y-Z"},
            {"PERMITE_INF_PAR_AD_IMP_EQ_INT", 1},
            {"DIAS_LIMITE_PROD_RETROATIVA", 5},
            {"CERTIFICADO_RECEPCAO_ETIQUETA", 0},
            {"LAYOUT_FICHA_COMERCIAL", "A"},
            {"LAYOUT_FICHA_EXPORTACAO", "A"},
            {"LAYOUT_FICHA_FABRICA", "A"},
            {"LAYOUT_FICHA_PD", "A"},
            {"BLOQUEIO_PRODUTOS_INATIVOS", 0},
            {"DIAS_BLOQUEIO_QUARTEIO_ABATE", 0},
            {"UTILIZA_BLOQ_QUARTEIO_DT_ABATE", 0},
            {"LIMITE_TEMPO_ESTORNO_ETIQUETA", 120},
            {"NAO_UTILIZA_SAIDA_ENDER", 0},
            {"ID_LAYOUT_ETQ_PRE_PESAGEM", 11},
            {"UTILIZA_COLETA_AMOSTRA_LOTE", 0},
            {"APENAS_ETIQ_ALMOX_PROD_DESOSSA", 0},
            {"QUANTIDADE_SEGUNDA_VIA", 2},
            {"CONFIRMAR_PRODUTO_SAIDA_PROD", 0},
            {"METODO_RENDIMENTO_PONDERADO", 0},
            {"MIUDOS", 101},
            {"COMPRAS", 107},
            {"TRANSFERENCIA_ENTRADA", 104},
            {"TRANSFERENCIA_SAIDA", 215},
            {"PESAGEM_DESOSSA", 119},
            {"TIPO_MOV_INDUSTRIALIZADO", 118},
            {"LOTE_PRODUCAO", 1},
        });

    // The 53 workstation columns. The PLC tag columns are not among them and are set by the update
    // that follows.
    const QStringList workstation =
        cols("ID_PARAMETRO_BALANCA,CODIGO_EMPRESA,ESTACAO,NOME_ALIAS,TERMINAL_SEM_PORTA_SERIAL,"
             "UTILIZA_ESTABILIZACAO_BALANCAO,USA_SPOOL_IMPRESSAO_ETIQUETA,PERMITE_ENDERECAR_CAMARA,"
             "TERMINAL_DIF,UTILIZA_TERMINAL_DESOSSA,TROCAR_PROD_BALANCA_ZERADA,PLC_COMUNICACAO,"
             "TIPO_LEITOR,PORTA_LEITOR,BITS_SEGUNDOS_LEITOR,BITS_DADOS_LEITOR,PARIDADE_LEITOR,"
             "BITS_PARADA_LEITOR,CONTROLE_FLUXO_LEITOR,STRING_INICIO_LEITOR,STRING_FIM_LEITOR,"
             "TAMANHO_STRING_LEITOR,ENVIAR_FEEDBACK_LEITOR_SERIAL,ATIVA_LEITOR_2,TIPO_LEITOR_2,"
             "ENV_FEEDBACK_LEITOR_SERIAL_2,QTDE_IMPRESSORAS_ESTACAO,PORTA_IMPRESSORA_1,"
             "PORTA_IMPRESSORA_2,RESOLUCAO_IMPRESSORA_ZEBRA,UTILIZA_LEITOR_PH,TIPO_LEITOR_PH,"
             "PORTA_LEITOR_PH,BITS_SEGUNDOS_LEITOR_PH,BITS_DADOS_LEITOR_PH,PARIDADE_LEITOR_PH,"
             "BITS_PARADA_LEITOR_PH,CONTROLE_FLUXO_LEITOR_PH,STRING_INICIO_LEITOR_PH,"
             "STRING_FIM_LEITOR_PH,POSICAO_INICIO_MEDICAO_PH,TAMANHO_MEDICAO_PH,"
             "NUMERO_DECIMAIS_MEDICAO_PH,EQUIP_CLAS_UTILIZA,EQUIP_CLAS_PORTA,UTILIZA_RFID,"
             "ID_ANTENA_RFID,BALANCA,ID_BALANCA,PORTA,CARACTER_ESTAB,CARACTER_ZERADA,"
             "VARIACAO_VERIFICACAO_PESO");
    // Each row must give its 53 values in the order of that list, or insertRows throws.
    // Workstations 1 to 3 belong to company 1 and workstation 4 to company 2. Where a row names a
    // scale, BALANCA repeats the model name of the scale row with that ID_BALANCA. Row 3 has no
    // scale and leaves the last six columns null.
    insertRows(db, "KAVRO_PCP.PARAMETRO_BALANCA", workstation,
               {
                   {1,
                    1,
                    "DESOSSA-ENT-01",
                    "ENTRADA DESOSSA 01",
                    0,
                    1,
                    1,
                    0,
                    0,
                    1,
                    0,
                    0,
                    "S",
                    "COM2",
                    "9600",
                    "8",
                    "Nenhum",
                    "1",
                    "Nenhum",
                    "\x02",
                    "\r\n",
                    13,
                    1,
                    0,
                    "S",
                    0,
                    1,
                    "TSPRN",
                    null,
                    1,
                    1,
                    "S",
                    "COM5",
                    "9600",
                    "8",
                    "Nenhum",
                    "1",
                    "Nenhum",
                    "\x02",
                    "\r",
                    3,
                    4,
                    2,
                    1,
                    "COM6",
                    1,
                    1,
                    "Toledo 9091 Genérica",
                    1,
                    "COM1",
                    " ",
                    "Z",
                    0.05},
                   {2,
                    1,
                    "DESOSSA-SAI-01",
                    "SAÍDA DESOSSA 01",
                    0,
                    1,
                    0,
                    0,
                    0,
                    2,
                    1,
                    0,
                    "L",
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    0,
                    1,
                    "S",
                    0,
                    2,
                    "PRN",
                    "LPT1",
                    2,
                    0,
                    "S",
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    0,
                    null,
                    0,
                    null,
                    "Filizola ID-M (Rotina Fixa)",
                    3,
                    "COM1",
                    " ",
                    "Z",
                    0.02},
                   {3,
                    1,
                    "EXPEDICAO-01",
                    "EXPEDIÇÃO DOCA 1",
                    1,
                    0,
                    1,
                    1,
                    0,
                    0,
                    0,
                    0,
                    "S",
                    "COM1",
                    "19200",
                    "8",
                    "Par",
                    "1.5",
                    "Hardware",
                    "\x02",
                    "\x03",
                    20,
                    0,
                    0,
                    "S",
                    0,
                    1,
                    "GENERIC",
                    null,
                    3,
                    0,
                    "S",
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    0,
                    null,
                    1,
                    3,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null},
                   {4,
                    2,
                    "QUARTEIO-01",
                    "BALANÇA QUARTEIO",
                    0,
                    1,
                    0,
                    0,
                    1,
                    0,
                    0,
                    1,
                    "S",
                    "COM1",
                    "9600",
                    "8",
                    "Nenhum",
                    "1",
                    "Nenhum",
                    "\x02",
                    "\r",
                    13,
                    0,
                    0,
                    "S",
                    0,
                    1,
                    "PRN",
                    null,
                    1,
                    0,
                    "S",
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    0,
                    null,
                    0,
                    null,
                    "Toledo Prix 3 Fit",
                    2,
                    "COM3",
                    "E",
                    "M",
                    0.1},
               });
    // Workstation 4, the only one with PLC_COMUNICACAO 1, gets its tag columns here because the
    // insert list leaves them out.
    exec(db, "UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET PLC_TAG_SERVER = 'Kepware.KEPServerEX.V6', "
             "PLC_TAG_IDENTIFICADOR = 'Quarteio.Linha1.Identificador', "
             "PLC_TAG_READ_ITEM1 = 'Quarteio.Linha1.Peso', "
             "PLC_TAG_WRITE_ITEM1 = 'Quarteio.Linha1.Confirmacao' "
             "WHERE ID_PARAMETRO_BALANCA = 4");

    // Scales of each workstation. Workstation 1 has two: scale 1 on a serial port, marked PADRAO
    // 1, and scale 4 over IP. Workstations 2 and 4 have one scale each, and workstation 3 has
    // none.
    insertRows(db, "KAVRO_PCP.PARAMETRO_BALANCA_ITEM",
               cols("ID_PARAMETRO_BALANCA_ITEM,ID_PARAMETRO_BALANCA,ID_BALANCA,DESCRICAO_BALANCA,"
                    "SLEEP,COMUNICACAO,PORTA,BITS_SEGUNDOS,BITS_DADOS,PARIDADE,BITS_PARADA,"
                    "CONTROLE_FLUXO,DETECTAR_PORTA_SERIAL,IP,IP_PORTA,INICIO_STRING,FIM_STRING,"
                    "TAMANHO_BUFFER,PROTOCOLO_CAPTURA_PESO,POSICOES_ESTAB,CARACTER_ESTAB,"
                    "POSICOES_PESO,TAMANHO_STRING,NUMERO_DECIMAIS,FORMA_ENVIO_PESO,"
                    "UTILIZA_ESTABILIZACAO_BALANCA,QUANTIDADE_VERIFICACAO_PESO,PADRAO"),
               {
                   {1,      1,        1,      "Toledo 9091 Genérica",
                    100,    "S",      "COM1", "9600",
                    "8",    "Nenhum", "1",    "Nenhum",
                    0,      null,     null,   "\x02",
                    "\x0D", 64,       0,      2,
                    " ",    5,        6,      3,
                    0,      1,        3,      1},
                   {2,      1,
                    4,      "Alfa 3102C Plataforma",
                    150,    "I",
                    null,   null,
                    null,   null,
                    null,   null,
                    0,      "192.168.10.80",
                    "4001", "\x02",
                    "\x0D", 64,
                    0,      2,
                    "S",    4,
                    7,      3,
                    1,      1,
                    4,      0},
                   {3,      2,     3,      "Filizola ID-M",
                    100,    "S",   "COM1", "4800",
                    "7",    "Par", "2",    "Nenhum",
                    0,      null,  null,   "\x02",
                    "\x0D", 32,    0,      1,
                    " ",    2,     6,      2,
                    0,      1,     3,      1},
                   {4,      4,        2,      "Toledo Prix 3 Fit",
                    100,    "S",      "COM3", "9600",
                    "8",    "Nenhum", "1",    "Nenhum",
                    1,      null,     null,   "\x02",
                    "\x03", 64,       1,      1,
                    "E",    3,        7,      3,
                    0,      1,        2,      1},
               });
    // Item 2, the IP scale, takes the same weighing-sequence position and size that its scale row
    // 4 carries, 12 and 3. These columns are outside the insert list.
    exec(db, "UPDATE KAVRO_PCP.PARAMETRO_BALANCA_ITEM SET POSICAO_INICIO_SEQ_PESAGEM = 12, "
             "TAMANHO_SEQ_PESAGEM = 3 WHERE ID_PARAMETRO_BALANCA_ITEM = 2");
    // Item 4 is the only item given a read command.
    exec(db, "UPDATE KAVRO_PCP.PARAMETRO_BALANCA_ITEM SET COMANDO_LEITURA_BALANCA = 'P' "
             "WHERE ID_PARAMETRO_BALANCA_ITEM = 4");

    // Workstation 1 has antennas 1 and 2, with antenna 1 as PADRAO. Workstation 3 has antenna 3,
    // which matches the ID_ANTENA_RFID in its workstation row.
    insertRows(db, "KAVRO_PCP.PARAMETRO_BALANCA_RFID",
               cols("ID_PARAMETRO_BALANCA_RFID,ID_PARAMETRO_BALANCA,ID_ANTENA_RFID,PADRAO"),
               {
                   {1, 1, 1, 1},
                   {2, 1, 2, 0},
                   {3, 3, 3, 1},
               });

    // Label number rows: company 1 has two, one of them with EMPRESA 11 and IMPRIME_EMPRESA 0, and
    // company 2 has one.
    insertRows(db, "KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA",
               cols("ID_PARAMETRO_NUMERO_ETIQUETA,CODIGO_EMPRESA,NUMERO_ETIQUETA,EMPRESA,"
                    "FORMATO_NUMERO_CAIXA,IMPRIME_EMPRESA"),
               {
                   {1, 1, 150233, 1, "000000000", 1},
                   {2, 1, 8812, 11, "00000000", 0},
                   {3, 2, 45120, 2, "000000000", 1},
               });

    // Return products 22 and 29 for parameter row 1; by the numbering of fillProducts these are
    // the first presentation of the fourth cut and of the fifth cut.
    insertRows(db, "KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO",
               cols("ID_PARAMETROS_PRODUTO_RETORNO,ID_PARAMETROS,SEQUENCIAL_PRODUTO,"
                    "TIPO_PECA_RETORNO,RETORNO_MP_ETIQUETA_POR_PECA"),
               {
                   {1, 1, 22, 2, 0},
                   {2, 1, 29, 1, 1},
               });

    // Usernames come from the employees inserted in fillCompaniesAndUsers, as they do in the two
    // lists below.
    insertRows(db, "KAVRO_PCP.PARAMETROS_USUARIO_PALLET",
               cols("ID_PARAMETROS_USUARIO_PALLET,CODIGO_EMPRESA,USUARIO"),
               {
                   {1, 1, "JPEREIRA"},
                   {2, 1, "MSOUZA"},
               });

    // Two permission rows for company 1 and one for company 2, each with a different
    // TIPO_PERMISSAO letter.
    insertRows(db, "KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO",
               cols("ID_PARAMETRO_USUARIO_LIBERACAO,CODIGO_EMPRESA,USUARIO,TIPO_PERMISSAO"),
               {
                   {1, 1, "JPEREIRA", "A"},
                   {2, 1, "ARIBEIRO", "L"},
                   {3, 2, "FCOSTA", "D"},
               });

    // Reversal permissions per user, each row pairing a permission type with a reading form.
    insertRows(db, "KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO",
               cols("ID_PARAMETRO_USUARIO_ESTORNO,CODIGO_EMPRESA,USUARIO,"
                    "TIPO_PERMISSAO_ESTORNO,FORMA_LEITURA"),
               {
                   {1, 1, "MSOUZA", "T", "L"},
                   {2, 1, "JPEREIRA", "U", "A"},
                   {3, 2, "PSCHMITT", "T", "M"},
               });
}

// Company 2: a short row with the inactive-product blocking on and its job.
void fillCompanyTwo(sqlite3* db)
{
    // Company 2's row sets only these columns. Its blocking group refers to other rows: reason 1
    // from MOTIVO_BLOQUEIO_MATERIAL, job number 1, which is the DBA_JOBS row below, and hour
    // 0.125, the same day offset that row's times use. The six-month window is checked against
    // company 2's movements from fillProducts.
    insertRecord(db, "KAVRO_PCP.PARAMETROS",
                 {
                     {"ID_PARAMETROS", 2},
                     {"CODIGO_EMPRESA", 2},
                     {"PRODUCAO", 101},
                     {"DESOSSA", 201},
                     {"EXPEDICAO", 204},
                     {"ID_LAYOUT_EXP", 21},
                     {"LAYOUT_PALLET", 22},
                     {"LAYOUT_QUARTEIO", 23},
                     {"ATUALIZA_TARA_EMBALAGEM", 1},
                     {"IMPRESSAO_AUTOMATICA_MIUDOS", 1},
                     {"IMPRESSAO_AUTOMATICA_TENDAL", 1},
                     {"TARA_CARRETILHA", 0},
                     {"TARA_GANCHEIRA", 0},
                     {"DIAS_LIMITE_PRODUCAO", 0},
                     {"LIMITE_PESO_MINIMO", 50},
                     {"LIMITE_PESO_MAXIMO", 100},
                     {"PECAS_MAXIMA_GANCHEIRA", 12},
                     {"IMP_ETIQUETA_MONTAGEM_PALLET", 1},
                     {"LIMITE_PESO_MINIMO_QUARTEIO", 50},
                     {"INFORMA_CAMARA_ENDERECAMENTO", 1},
                     {"DESMONTAR_GANCHEIRA_AUTOMATIC", 1},
                     {"PADRAO_ETQ_RASTREABILIDADE", "A"},
                     {"DESMONTAR_PALLET_COMP_PADRAO", "S"},
                     {"IMPRIME_ETIQ_ESTOQUE_QUARTOS", 0},
                     {"BLOQUEIA_QUARTEIO_PESAGEM_CONF", 1},
                     {"ID_MOTIVO_ESTORNO", 2},
                     {"PERMITE_INF_PAR_AD_IMP_EQ_INT", 1},
                     {"DIAS_LIMITE_PROD_RETROATIVA", 5},
                     {"LAYOUT_FICHA_COMERCIAL", "A"},
                     {"LAYOUT_FICHA_EXPORTACAO", "A"},
                     {"LAYOUT_FICHA_FABRICA", "A"},
                     {"LAYOUT_FICHA_PD", "A"},
                     {"BLOQUEIO_PRODUTOS_INATIVOS", 1},
                     {"QTDE_MESES_BLOQUEIO_PRODUTO", 6},
                     {"ID_MOTIVO_BLOQUEIO_PRODUTO", 1},
                     {"NUMERO_JOB_BLOQUEIO_PRODUTO", 1},
                     {"HORA_BLOQUEIO_PRODUTO", 0.125},
                     {"LIMITE_TEMPO_ESTORNO_ETIQUETA", 0},
                     {"QUANTIDADE_SEGUNDA_VIA", 1},
                     {"METODO_RENDIMENTO_PONDERADO", 1},
                 });

    // Due tomorrow at 03:00 from the day the demo is made, as the job
    // window would have scheduled it.
    const double today = std::floor(OracleFunctions::serverClock(db));
    // Job 1 runs the inactive-product blocking procedure. today is the whole day of the server
    // clock: a clock of 45000.6 floors to 45000, which gives LAST_DATE 44999.125 and NEXT_DATE
    // 45001.125. INTERVAL describes the same next time as SQL text. These two times are the only
    // values that change between runs.
    insertRows(db, "main.DBA_JOBS",
               cols("JOB,LOG_USER,PRIV_USER,SCHEMA_USER,LAST_DATE,NEXT_DATE,TOTAL_TIME,BROKEN,"
                    "INTERVAL,FAILURES,WHAT"),
               {
                   {1, "KAVRO", "KAVRO", "KAVRO", today - 1 + 0.125, today + 1 + 0.125, 42, "N",
                    "trunc(SYSDATE) + 1 +  0.125", 0,
                    " begin      KAVRO_VEN.PKG_PRODUTO.BLOQUEIO_PRODUTOS_INATIVOS;     COMMIT;  "
                    "      end;             "},
               });
}

} // namespace

// Writes the whole demonstration data set through one savepoint; a throw from any step skips the
// release at the end.
void DemoData::fill(db::NativeHandle handle)
{
    // A null handle throws notConnected before anything is written.
    if (!handle)
        throw db::DbError::notConnected();
    // The handle is used as this driver's SQLite connection.
    sqlite3* db = static_cast<sqlite3*>(handle);
    Savepoint savepoint(db, "ERPDB_DEMO_DATA");
    // The order matters. Companies and users, stock codes, labels, products and devices go in
    // before the parameter rows of the two company fills that name their keys. Products go in
    // before the movements and return rows that name product sequences.
    fillCompaniesAndUsers(db);
    fillStock(db);
    fillLabels(db);
    fillProducts(db);
    fillDevices(db);
    fillCompanyOne(db);
    // Inserts company 2's row and its job. By this point the history triggers described in
    // ChangeHistory have written rows while the demo data went in, and the DELETE below removes
    // them.
    fillCompanyTwo(db);
    // The demo starts with no history of its own making. Sequences continue
    // after the highest key of the demo rows.
    exec(db, R"sql(
DELETE FROM KAVRO_PCP.HISTORICO_ALTERACAO;
UPDATE main.ERPDB_SEQUENCE SET LAST_VALUE = CASE NAME
    WHEN 'KAVRO_PCP.SQ_PARAMETROS' THEN (SELECT MAX(ID_PARAMETROS) FROM KAVRO_PCP.PARAMETROS)
    WHEN 'KAVRO_PCP.SQ_PARAMETROS_PRODUTO_RETORNO' THEN (SELECT MAX(ID_PARAMETROS_PRODUTO_RETORNO) FROM KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO)
    WHEN 'KAVRO_PCP.SQ_PARAMETROS_USUARIO_PALLET' THEN (SELECT MAX(ID_PARAMETROS_USUARIO_PALLET) FROM KAVRO_PCP.PARAMETROS_USUARIO_PALLET)
    WHEN 'KAVRO_PCP.SQ_PARAMETRO_BALANCA' THEN (SELECT MAX(ID_PARAMETRO_BALANCA) FROM KAVRO_PCP.PARAMETRO_BALANCA)
    WHEN 'KAVRO_PCP.SQ_PARAMETRO_BALANCA_ITEM' THEN (SELECT MAX(ID_PARAMETRO_BALANCA_ITEM) FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM)
    WHEN 'KAVRO_PCP.SQ_PARAMETRO_BALANCA_RFID' THEN (SELECT MAX(ID_PARAMETRO_BALANCA_RFID) FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID)
    WHEN 'KAVRO_PCP.SQ_PARAMETRO_NUMERO_ETIQUETA' THEN (SELECT MAX(ID_PARAMETRO_NUMERO_ETIQUETA) FROM KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA)
    WHEN 'KAVRO_PCP.SQ_PARAMETRO_USUARIO_ESTORNO' THEN (SELECT MAX(ID_PARAMETRO_USUARIO_ESTORNO) FROM KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO)
    WHEN 'KAVRO_PCP.SQ_PARAMETRO_USUARIO_LIBERACAO' THEN (SELECT MAX(ID_PARAMETRO_USUARIO_LIBERACAO) FROM KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO)
    WHEN 'KAVRO_PCP.SQ_HISTORICO_ALTERACAO' THEN 0
    ELSE LAST_VALUE END
)sql");
    // Reached only when every step succeeded. After the cleanup, SQ_PARAMETROS holds 2,
    // SQ_PARAMETRO_BALANCA and SQ_PARAMETRO_BALANCA_ITEM hold 4, SQ_PARAMETRO_BALANCA_RFID holds
    // 3, and SQ_HISTORICO_ALTERACAO holds 0. Sequences not named in the CASE keep their
    // LAST_VALUE.
    savepoint.release();
}

} // namespace erpdb
