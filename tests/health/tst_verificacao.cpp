/*
 * Tests VerificacaoConfiguracao, which returns Achado findings for one company or for every
 * company, and the erpdb "health" command that prints them. Each test builds a fresh demo
 * database, which demoLimpo shows yields no findings. Each achados_data row breaks one setting
 * with SQL and expects exactly one finding, compared field by field by compara. Other tests check
 * the ordering across companies, that looked-up values reach the database as bound parameters, and
 * the command's output lines, exit codes 0, 1 and 2, and error messages.
 */
#include "ErpTestDatabase.h"
#include "ErpdbRun.h"
#include "TraceFile.h"
#include "health/VerificacaoConfiguracao.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Registering Achado as a metatype lets it serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Achado)

namespace {

// The outer tab caption that starts the tab path of every workstation finding.
const QString kEstacoes = QStringLiteral("Estações de Trabalho");

// Sets only the fields that every case fills. tabela, registro, idEstacao and estacao keep the
// values of a default-constructed Achado, and compara then requires the real finding to have those
// same values.
Achado achado(Achado::Tipo tipo, qint64 empresa, const QString& texto, const QStringList& abas,
              const QString& campo)
{
    Achado a;
    a.tipo = tipo;
    a.empresa = empresa;
    a.texto = texto;
    a.abas = abas;
    a.campo = campo;
    return a;
}

// A finding of a workstation, at a row of `tabela`.
Achado daEstacao(Achado::Tipo tipo, const QString& texto, const QString& aba, const QString& campo,
                 qint64 estacao, const QString& nome,
                 const QString& tabela = QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA"),
                 qint64 registro = 0)
{
    // Workstation findings are all built for company 1, with the tab path {Estações de Trabalho,
    // aba}.
    Achado a = achado(tipo, 1, texto, {kEstacoes, aba}, campo);
    a.idEstacao = estacao;
    a.estacao = nome;
    a.tabela = tabela;
    // A registro of 0 means the row is the workstation's own. For example, daEstacao(..., 3,
    // "EXPEDIÇÃO DOCA 1") gives registro 3. An explicit 0 therefore cannot be expressed here.
    a.registro = registro != 0 ? registro : estacao;
    return a;
}

// Takes the finding by value and adds the list table and row. The company-without-parameters row
// passes 0, so that finding points at the table as a whole.
Achado daLista(Achado a, const QString& tabela, qint64 registro)
{
    a.tabela = tabela;
    a.registro = registro;
    return a;
}

// tipo is compared as int so that QCOMPARE can print both sides. A failed QCOMPARE returns from
// compara only, but QtTest has already marked the running test as failed.
void compara(const Achado& real, const Achado& esperado)
{
    QCOMPARE(real.texto, esperado.texto);
    QCOMPARE(int(real.tipo), int(esperado.tipo));
    QCOMPARE(real.empresa, esperado.empresa);
    QCOMPARE(real.abas, esperado.abas);
    QCOMPARE(real.campo, esperado.campo);
    QCOMPARE(real.tabela, esperado.tabela);
    QCOMPARE(real.registro, esperado.registro);
    QCOMPARE(real.idEstacao, esperado.idEstacao);
    QCOMPARE(real.estacao, esperado.estacao);
}

using Run = ErpdbRun;

} // namespace

class TestVerificacao : public QObject {
    Q_OBJECT

private slots:
    void demoLimpo();
    void achados_data();
    void achados();
    void todasAsEmpresas();
    void valoresVaoComoParametros();
    void comandoErpdb();
    void comandoErpdbFalhas();
};

void TestVerificacao::demoLimpo()
{
    ErpTestDatabase db(ErpTestDatabase::Content::Demo);
    const VerificacaoConfiguracao verificacao;
    // The five company codes include 99, alongside 1 to 4. The QVERIFY2 message is the first
    // finding's text, and QList::value(0) yields a default Achado when the list is empty.
    for (qint64 empresa : {1, 2, 3, 4, 99}) {
        const QList<Achado> achados = verificacao.verifica(empresa);
        QVERIFY2(achados.isEmpty(), qPrintable(achados.value(0).texto));
    }
    // The all-companies run must also come back empty.
    QVERIFY(verificacao.verificaTodas().isEmpty());
}

// quebra holds SQL statements run in order on a fresh demo database. empresa is the company passed
// to verifica. esperado is the one finding that must result.
void TestVerificacao::achados_data()
{
    QTest::addColumn<QStringList>("quebra");
    QTest::addColumn<qint64>("empresa");
    QTest::addColumn<Achado>("esperado");

    using T = Achado::Tipo;
    // %1 takes the SET clause and %2 the company. Calling arg twice fills them in that order, so
    // parametros.arg("LAYOUT_PALLET = 99").arg(1) yields "... SET LAYOUT_PALLET = 99 WHERE
    // CODIGO_EMPRESA = 1".
    const QString parametros = QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET %1 WHERE "
                                              "CODIGO_EMPRESA = %2");
    const QStringList recepcao{QStringLiteral("Estoque"), QStringLiteral("Recepção")};

    QTest::newRow("tipo de movimentação apagado")
        << QStringList{parametros.arg(QStringLiteral("RECEPCAO_ENTRADA = 999")).arg(1)} << qint64(1)
        << achado(T::TipoMovimentacaoInexistente, 1,
                  QStringLiteral("O tipo de movimentação 999 do campo \"Transferência de "
                                 "Produtos\" não está mais cadastrado."),
                  recepcao, QStringLiteral("RECEPCAO_ENTRADA"));
    // Here the parameter is left alone and the movement type 107 itself is switched to OPERACAO
    // 'S'. The finding still lands on the parameter field that uses it.
    QTest::newRow("tipo de movimentação que virou saída")
        << QStringList{QStringLiteral("UPDATE KAVRO_MAT.TIPO_MOVIMENTACAO SET OPERACAO = 'S' "
                                      "WHERE CODIGO_TIPO_MOVIMENTACAO = 107")}
        << qint64(1)
        << achado(T::TipoMovimentacaoOperacao, 1,
                  QStringLiteral("O tipo de movimentação 107 do campo \"Compra de Produtos\" é de "
                                 "saída; o campo pede um tipo de entrada."),
                  recepcao, QStringLiteral("RECEPCAO_COMPRA_PRODUTOS"));
    // Only the species row changes, yet the finding names type 113 and field
    // ENTRADA_BALANCO_PRODUTO. It is reported under the same Tipo as a wrong operation.
    QTest::newRow("entrada de balanço que não incide no custo")
        << QStringList{QStringLiteral("UPDATE KAVRO_MAT.ESPECIE SET INCIDE_VALOR_CUSTO = 0 "
                                      "WHERE CODIGO_ESPECIE = 5")}
        << qint64(1)
        << achado(T::TipoMovimentacaoOperacao, 1,
                  QStringLiteral("O tipo de movimentação 113 do campo \"Entrada Balanço\" não "
                                 "incide no valor do custo; o campo pede um tipo de entrada que "
                                 "incida."),
                  {QStringLiteral("Estoque")}, QStringLiteral("ENTRADA_BALANCO_PRODUTO"));
    QTest::newRow("quebra de frio da desossa com tipo de entrada na saída")
        << QStringList{parametros.arg(QStringLiteral("TP_MOV_DESOSSA_AJUSTE_SAIDA = 115")).arg(1)}
        << qint64(1)
        << achado(T::TipoMovimentacaoOperacao, 1,
                  QStringLiteral("O tipo de movimentação 115 do campo \"Quebra de Frio Desossa, "
                                 "Tipo de Movimento Saída\" é de entrada; o campo pede um tipo de "
                                 "saída."),
                  {QStringLiteral("Entrada Produção")},
                  QStringLiteral("TP_MOV_DESOSSA_AJUSTE_SAIDA"));
    QTest::newRow("layout apagado")
        << QStringList{parametros.arg(QStringLiteral("LAYOUT_PALLET = 99")).arg(1)} << qint64(1)
        << achado(T::LayoutInexistente, 1,
                  QStringLiteral("O layout 99 do campo \"Layout Pallet\" não está mais "
                                 "cadastrado."),
                  {QStringLiteral("Etiquetas")}, QStringLiteral("LAYOUT_PALLET"));
    QTest::newRow("layout inativo")
        << QStringList{QStringLiteral(
               "UPDATE KAVRO_VEN.LAYOUT_EXP SET ATIVO = 0 WHERE ID_LAYOUT_EXP = 10")}
        << qint64(1)
        << achado(T::LayoutInativo, 1,
                  QStringLiteral("O layout 10 do campo \"Layout Etiqueta\" está inativo."),
                  {QStringLiteral("Pesagem Quarteio")}, QStringLiteral("LAYOUT_QUARTEIO"));
    // The reader port is written as lowercase "com1" with a trailing space, and the message
    // reports the clash on COM1. Ports must therefore match after trimming and case folding for
    // this finding to appear.
    QTest::newRow("leitor na porta da balança")
        << QStringList{QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET PORTA_LEITOR = "
                                      "'com1 ' WHERE ID_PARAMETRO_BALANCA = 1")}
        << qint64(1)
        << daEstacao(T::PortaRepetida,
                     QStringLiteral("Balança \"Toledo 9091 Genérica\" e Leitor #1 usam a mesma "
                                    "porta COM1 na estação ENTRADA DESOSSA 01."),
                     QStringLiteral("Leitor"), QStringLiteral("PORTA_LEITOR"), 1,
                     QStringLiteral("ENTRADA DESOSSA 01"));
    // Switching antenna 2 to serial on the pistol's port is reported on the antenna link row:
    // table PARAMETRO_BALANCA_RFID, registro 2, field ID_ANTENA_RFID. idEstacao stays 1.
    QTest::newRow("antena serial na porta da pistola")
        << QStringList{QStringLiteral("UPDATE KAVRO_PCP.ANTENA_RFID SET TIPO_COMUNICACAO = 'S', "
                                      "PORTA = 'COM6' WHERE ID_ANTENA_RFID = 2")}
        << qint64(1)
        << daEstacao(T::PortaRepetida,
                     QStringLiteral("Pistola classificadora e Antena \"Antena Saída Desossa\" "
                                    "usam a mesma porta COM6 na estação ENTRADA DESOSSA 01."),
                     QStringLiteral("Leitor RFID"), QStringLiteral("ID_ANTENA_RFID"), 1,
                     QStringLiteral("ENTRADA DESOSSA 01"),
                     QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA_RFID"), 2);
    // Clearing TERMINAL_SEM_PORTA_SERIAL on workstation 3 leaves a workstation with no scale that
    // is also not marked as having no serial or IP link.
    QTest::newRow("estação sem balança")
        << QStringList{QStringLiteral(
               "UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET "
               "TERMINAL_SEM_PORTA_SERIAL = 0 WHERE ID_PARAMETRO_BALANCA = 3")}
        << qint64(1)
        << daEstacao(T::EstacaoSemBalanca,
                     QStringLiteral("A estação EXPEDIÇÃO DOCA 1 não tem balança nem está marcada "
                                    "como sem comunicação serial ou IP com balanças."),
                     QStringLiteral("Geral"), QStringLiteral("TERMINAL_SEM_PORTA_SERIAL"), 3,
                     QStringLiteral("EXPEDIÇÃO DOCA 1"));
    QTest::newRow("impressora sem porta")
        << QStringList{QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET PORTA_IMPRESSORA_2 "
                                      "= NULL WHERE ID_PARAMETRO_BALANCA = 2")}
        << qint64(1)
        << daEstacao(T::ImpressoraSemPorta,
                     QStringLiteral("A impressora #2 da estação SAÍDA DESOSSA 01 não tem porta."),
                     QStringLiteral("Impressora"), QStringLiteral("PORTA_IMPRESSORA_2"), 2,
                     QStringLiteral("SAÍDA DESOSSA 01"));
    // The new link row 10 puts antenna 1 also on workstation 4, which the message places in
    // company 2. The finding is reported from company 1's side, on the existing link row 1 rather
    // than the inserted one.
    QTest::newRow("antena de outra empresa")
        << QStringList{QStringLiteral("INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA_RFID "
                                      "(ID_PARAMETRO_BALANCA_RFID, ID_PARAMETRO_BALANCA, "
                                      "ID_ANTENA_RFID, PADRAO) VALUES (10, 4, 1, 0)")}
        << qint64(1)
        << daEstacao(T::AntenaOutraEmpresa,
                     QStringLiteral("A antena \"Antena Entrada Desossa\" da estação ENTRADA "
                                    "DESOSSA 01 também está na estação BALANÇA QUARTEIO da "
                                    "empresa 2."),
                     QStringLiteral("Leitor RFID"), QStringLiteral("ID_ANTENA_RFID"), 1,
                     QStringLiteral("ENTRADA DESOSSA 01"),
                     QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA_RFID"), 1);

    // The job cases all check company 2, and most report on the execution-time field.
    const QStringList producao{QStringLiteral("Produção")};
    const QString hora = QStringLiteral("DESC_HR_EXECUCAO_BLOQUEIO");
    QTest::newRow("horário de bloqueio sem job")
        << QStringList{QStringLiteral("DELETE FROM DBA_JOBS WHERE JOB = 1")} << qint64(2)
        << achado(T::HorarioSemJob, 2,
                  QStringLiteral("O bloqueio de produtos inativos está ligado, mas o job 1 que o "
                                 "executa não existe."),
                  producao, hora);
    // Both statements are needed: with the job number cleared and job 1 also gone, the message
    // says no job runs the block rather than naming a missing job.
    QTest::newRow("horário de bloqueio sem número de job")
        << QStringList{parametros.arg(QStringLiteral("NUMERO_JOB_BLOQUEIO_PRODUTO = NULL")).arg(2),
                       QStringLiteral("DELETE FROM DBA_JOBS WHERE JOB = 1")}
        << qint64(2)
        << achado(T::HorarioSemJob, 2,
                  QStringLiteral("O bloqueio de produtos inativos está ligado, mas nenhum job o "
                                 "executa."),
                  producao, hora);
    // Turning the block off in company 2 leaves job 1 with no company using it. The field reported
    // is the on/off flag, not the time.
    QTest::newRow("job sem empresa que bloqueia")
        << QStringList{parametros.arg(QStringLiteral("BLOQUEIO_PRODUTOS_INATIVOS = 0")).arg(2)}
        << qint64(2)
        << achado(T::JobSemEmpresa, 2,
                  QStringLiteral("O job 1 bloqueia produtos inativos, mas nenhuma empresa usa o "
                                 "bloqueio com ele."),
                  producao, QStringLiteral("BLOQUEIO_PRODUTOS_INATIVOS"));
    // A broken job with 16 failures yields only JobQuebrado; JobComFalhas is not reported on top
    // of it, since achados expects a single finding.
    QTest::newRow("job quebrado")
        << QStringList{QStringLiteral(
               "UPDATE DBA_JOBS SET BROKEN = 'Y', FAILURES = 16 WHERE JOB = 1")}
        << qint64(2)
        << achado(T::JobQuebrado, 2,
                  QStringLiteral("O job 1 do bloqueio de produtos inativos está quebrado (16 "
                                 "falhas seguidas) e não roda mais."),
                  producao, hora);
    // Three failures on a job that is not broken gives JobComFalhas, and the count appears in the
    // text.
    QTest::newRow("job falhando")
        << QStringList{QStringLiteral("UPDATE DBA_JOBS SET FAILURES = 3 WHERE JOB = 1")}
        << qint64(2)
        << achado(T::JobComFalhas, 2,
                  QStringLiteral("O job 1 do bloqueio de produtos inativos falhou nas últimas 3 "
                                 "execuções."),
                  producao, hora);
    // The message repeats NEXT_DATE in the same day/month/year and 24-hour form used in the
    // UPDATE.
    QTest::newRow("job atrasado")
        << QStringList{QStringLiteral("UPDATE DBA_JOBS SET NEXT_DATE = TO_DATE('14/12/2026 "
                                      "03:00:00', 'dd/mm/yyyy hh24:mi:ss') WHERE JOB = 1")}
        << qint64(2)
        << achado(T::JobAtrasado, 2,
                  QStringLiteral("A próxima execução do job 1 do bloqueio de produtos inativos "
                                 "(14/12/2026 03:00:00) já passou."),
                  producao, hora);

    const QStringList liberacao{QStringLiteral("Permissões"),
                                QStringLiteral("Liberação Programação Produção")};
    // Company 3 has no parameters row, and the message says so. One stray liberation row is enough
    // for ListaSemParametro, with its count in the text and an empty campo.
    QTest::newRow("lista de empresa sem parâmetros")
        << QStringList{QStringLiteral(
               "INSERT INTO KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO (ID_PARAMETRO_USUARIO_LIBERACAO, "
               "CODIGO_EMPRESA, USUARIO, TIPO_PERMISSAO) VALUES (10, 3, 'TBECKER', 'A')")}
        << qint64(3)
        << daLista(achado(T::ListaSemParametro, 3,
                          QStringLiteral("A empresa 3 não tem linha de parâmetros, mas tem 1 "
                                         "registro(s) em \"Liberação Programação Produção\"."),
                          liberacao, QString()),
                   QStringLiteral("KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO"), 0);
    // registro is the permission row's own ID, 2. The field to open is USUARIO.
    QTest::newRow("permissão de login que não existe")
        << QStringList{QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO SET USUARIO = "
                                      "'FANTASMA' WHERE ID_PARAMETRO_USUARIO_ESTORNO = 2")}
        << qint64(1)
        << daLista(achado(T::PermissaoSemLogin, 1,
                          QStringLiteral("O usuário FANTASMA da lista \"Estorno Produção\" não é "
                                         "o login de nenhum funcionário."),
                          {QStringLiteral("Permissões"), QStringLiteral("Estorno Produção")},
                          QStringLiteral("USUARIO")),
                   QStringLiteral("KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO"), 2);
    // An empty user yields the same Tipo as an unknown login, with a different text.
    QTest::newRow("permissão sem usuário")
        << QStringList{QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO SET USUARIO "
                                      "= NULL WHERE ID_PARAMETRO_USUARIO_LIBERACAO = 2")}
        << qint64(1)
        << daLista(achado(T::PermissaoSemLogin, 1,
                          QStringLiteral("Uma permissão da lista \"Liberação Programação "
                                         "Produção\" não tem usuário."),
                          liberacao, QStringLiteral("USUARIO")),
                   QStringLiteral("KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO"), 2);
}

// Requiring exactly one finding shows that each break causes its finding and no other on an
// otherwise clean demo database.
void TestVerificacao::achados()
{
    QFETCH(QStringList, quebra);
    QFETCH(qint64, empresa);
    QFETCH(Achado, esperado);

    ErpTestDatabase db(ErpTestDatabase::Content::Demo);
    for (const QString& sql : quebra)
        db.exec(sql);
    const QList<Achado> achados = VerificacaoConfiguracao().verifica(empresa);
    QCOMPARE(achados.size(), 1);
    compara(achados.first(), esperado);
}

// Three breaks go into three places: company 1's layout, company 4 (no parameters row but one
// label-number row), and company 2's block flag. The expected order is 1, 4, then the orphaned
// job. In the all-companies run that job finding carries empresa 0, while verifica(2) reports it
// with 2.
void TestVerificacao::todasAsEmpresas()
{
    ErpTestDatabase db(ErpTestDatabase::Content::Demo);
    db.exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET BLOQUEIO_PRODUTOS_INATIVOS = 0 WHERE "
                           "CODIGO_EMPRESA = 2"));
    db.exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET LAYOUT_PALLET = 99 WHERE "
                           "CODIGO_EMPRESA = 1"));
    db.exec(QStringLiteral("INSERT INTO KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA "
                           "(ID_PARAMETRO_NUMERO_ETIQUETA, CODIGO_EMPRESA) VALUES (10, 4)"));
    const QList<Achado> achados = VerificacaoConfiguracao().verificaTodas();
    QStringList linhas;
    for (const Achado& a : achados)
        linhas << QString::number(a.empresa) + QLatin1Char(' ') + a.texto;
    QCOMPARE(
        linhas,
        (QStringList{
            QStringLiteral("1 O layout 99 do campo \"Layout Pallet\" não está mais cadastrado."),
            QStringLiteral("4 A empresa 4 não tem linha de parâmetros, mas tem 1 registro(s) "
                           "em \"Parâmetro Número Etiquetas\"."),
            QStringLiteral("0 O job 1 bloqueia produtos inativos, mas nenhuma empresa usa o "
                           "bloqueio com ele.")}));
}

void TestVerificacao::valoresVaoComoParametros()
{
    // The trace records the SQL sent during the test. ignoreSoFar drops the setup UPDATE, so only
    // the check's own statements are inspected.
    TraceFile trace;
    ErpTestDatabase db(ErpTestDatabase::Content::Demo);
    db.exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET RECEPCAO_ENTRADA = 987654 WHERE "
                           "CODIGO_EMPRESA = 1"));
    trace.ignoreSoFar();
    QCOMPARE(VerificacaoConfiguracao().verifica(1).size(), 1);
    // The lookups must carry the type code and the company as the named bind variables :CODIGO and
    // :CODIGO_EMPRESA.
    QVERIFY(trace.hasStatement(QStringLiteral("AND T.CODIGO_TIPO_MOVIMENTACAO = :CODIGO"),
                               {QStringLiteral(":CODIGO")}));
    QVERIFY(trace.hasStatement(QStringLiteral("WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
                               {QStringLiteral(":CODIGO_EMPRESA")}));
    // The unusual value 987654 occurs only in the broken field. None of the check's statements may
    // contain it as literal text.
    QCOMPARE(trace.carrying(QStringLiteral("987654")), QStringList());
}

void TestVerificacao::comandoErpdb()
{
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    // A server database outlives no fixture of its own: the fixture's URL.
    const QString arquivo = ErpTestDatabase::onServer() ? QStringLiteral(":memory:")
                                                        : pasta.filePath(QStringLiteral("erp.db"));
    // The database is named and stored at arquivo, so that db.name() can be handed to erpdb, whose
    // output, error text and exit code come back in Run.
    ErpTestDatabase db(ErpTestDatabase::Content::Demo, QStringLiteral("Data_Base"), arquivo);

    // On the clean demo database, health prints "ok" and exits 0, both for every company and for
    // company 1 alone.
    Run limpo = runErpdb({QStringLiteral("health"), db.name()});
    QCOMPARE(limpo.err, QString());
    QCOMPARE(limpo.out, QStringLiteral("ok\n"));
    QCOMPARE(limpo.exitCode, 0);
    limpo = runErpdb({QStringLiteral("health"), db.name(), QStringLiteral("1")});
    QCOMPARE(limpo.out, QStringLiteral("ok\n"));
    QCOMPARE(limpo.exitCode, 0);

    // These three breaks give one finding for company 1 and two for company 2: the job failures
    // and workstation 4's empty printer port.
    db.exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET RECEPCAO_ENTRADA = 999 WHERE "
                           "CODIGO_EMPRESA = 1"));
    db.exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET PORTA_IMPRESSORA_1 = NULL "
                           "WHERE ID_PARAMETRO_BALANCA = 4"));
    db.exec(QStringLiteral("UPDATE DBA_JOBS SET FAILURES = 2 WHERE JOB = 1"));
    // Each line is company, tab, tab path joined with " > ", then ", " field, then ", estação
    // NAME" for workstation findings, tab, text. Within company 2 the job line comes before the
    // workstation line.
    const QString linha1 = QStringLiteral(
        "1\tEstoque > Recepção, RECEPCAO_ENTRADA\tO tipo de movimentação 999 do campo "
        "\"Transferência de Produtos\" não está mais cadastrado.\n");
    const QString linhas2 = QStringLiteral(
        "2\tProdução, DESC_HR_EXECUCAO_BLOQUEIO\tO job 1 do bloqueio de produtos inativos falhou "
        "nas últimas 2 execuções.\n"
        "2\tEstações de Trabalho > Impressora, PORTA_IMPRESSORA_1, estação BALANÇA QUARTEIO\tA "
        "impressora #1 da estação BALANÇA QUARTEIO não tem porta.\n");

    // Any finding makes the exit code 1. The full run lists company 1 before company 2, and the
    // run with "2" prints company 2's lines only.
    const Run todas = runErpdb({QStringLiteral("health"), db.name()});
    QCOMPARE(todas.err, QString());
    QCOMPARE(todas.out, linha1 + linhas2);
    QCOMPARE(todas.exitCode, 1);
    const Run uma = runErpdb({QStringLiteral("health"), db.name(), QStringLiteral("2")});
    QCOMPARE(uma.out, linhas2);
    QCOMPARE(uma.exitCode, 1);
}

void TestVerificacao::comandoErpdbFalhas()
{
    QTemporaryDir pasta;
    const QString ausente = pasta.filePath(QStringLiteral("nada.db"));
    // A missing database file is reported on stderr, prefixed "erpdb:", with nothing on stdout and
    // exit code 2.
    Run run = runErpdb({QStringLiteral("health"), ausente});
    QCOMPARE(run.err, QStringLiteral("erpdb: %1: no such database file\n").arg(ausente));
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, 2);

    // The path is still missing, yet the bad company error wins. The company argument is therefore
    // rejected before the database is opened.
    run = runErpdb({QStringLiteral("health"), ausente, QStringLiteral("x")});
    QCOMPARE(run.err, QStringLiteral("erpdb: bad company 'x': expected a company code\n"));
    QCOMPARE(run.exitCode, 2);

    // With no database argument, stderr starts with the usage text, again with exit 2.
    run = runErpdb({QStringLiteral("health")});
    QVERIFY(run.err.startsWith(QStringLiteral("Usage:")));
    QCOMPARE(run.exitCode, 2);
}

QTEST_GUILESS_MAIN(TestVerificacao)
#include "tst_verificacao.moc"
