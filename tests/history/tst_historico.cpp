#include "NoErrors.h"
#include "TraceFile.h"
#include "detail/AbaPesagemQuarteio.h"
#include "detail/DetalheFixture.h"
#include "detail/TF_ParametroDetalhe.h"
#include "history/DesfazerAlteracao.h"
#include "history/TF_HistoricoAlteracao.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PromptScript.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

using Janela = TF_HistoricoAlteracao;

const QString kDesfazer = QStringLiteral("Deseja desfazer a alteração selecionada?");

QString celula(QAbstractItemView* grade, int linha, int coluna)
{
    return grade->model()->index(linha, coluna).data(Qt::DisplayRole).toString();
}

// The rows a grid shows, its cells joined by '|'.
QStringList linhas(ui::DataGrid* grade)
{
    QAbstractItemModel* modelo = grade->model();
    while (modelo->canFetchMore({}))
        modelo->fetchMore({});
    QStringList todas;
    for (int r = 0; r < modelo->rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < modelo->columnCount(); ++c)
            celulas << celula(grade, r, c);
        todas << celulas.join(u'|');
    }
    return todas;
}

// Table, row, operation of the list's rows ("Estações de Trabalho|1|Alteração").
QStringList alteracoes(Janela& janela)
{
    QStringList todas;
    for (const QString& linha : linhas(janela.DBGrid1)) {
        const QStringList c = linha.split(u'|');
        todas << QStringList{c.at(3), c.at(4), c.at(5)}.join(u'|');
    }
    return todas;
}

void seleciona(ui::DataGrid* grade, int linha)
{
    const QRect celula = grade->visualRect(grade->model()->index(linha, 0));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
}

// Leaves a quick filter field as Tab does.
void digita(QLineEdit* campo, const QString& texto)
{
    QVERIFY(DetalheFixture::ativa(campo->window()));
    campo->setFocus();
    campo->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(campo, Qt::Key_Delete);
    else
        QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Tab);
}

// The value the "Registro na Data" tab shows for a column; "-" when absent.
QString valorNaData(Janela& janela, const QString& coluna)
{
    for (int r = 0; r < janela.TW_Registro->rowCount(); ++r)
        if (janela.TW_Registro->item(r, 0)->text() == coluna)
            return janela.TW_Registro->item(r, 1)->text();
    return QStringLiteral("-");
}

} // namespace

class TstHistorico : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_fx = std::make_unique<DetalheFixture>(3, DetalheFixture::Rastreio::Sim);
        login(QStringLiteral("kavro"));
    }
    void cleanup() { m_fx.reset(); }

    void mostraCadaTipoDeAlteracaoComValoresAnteriorENovo_data();
    void mostraCadaTipoDeAlteracaoComValoresAnteriorENovo();
    void desfazCadaOperacaoComoNovaAlteracao_data();
    void desfazCadaOperacaoComoNovaAlteracao();
    void respostaNaoDeixaTudoComoEstava();
    void recusaDesfazer_data();
    void recusaDesfazer();
    void recusaTabelaOuColunaHostilAntesDeQualquerSql_data();
    void recusaTabelaOuColunaHostilAntesDeQualquerSql();
    void filtraPorDataUsuarioTabelaEColuna();
    void filtroDaJanelaDaCasaSobreALista();
    void mostraORegistroNoMomentoDaAlteracao();
    void atalhosDaListaEDoEditor();
    void editorComAlteracoesPendentesNaoDesfazNemPerdeNada();
    void desfazerPeloEditorMostraOValorAnterior();
    void editorFechaAposDesfazerUmLayoutInativo_data();
    void editorFechaAposDesfazerUmLayoutInativo();
    void consultaVeOHistoricoMasNaoDesfaz();

private:
    ErpTestDatabase& db() { return m_fx->db(); }
    void exec(const QString& sql, const QVariantMap& binds = {}) { db().exec(sql, binds); }
    void login(const QString& usuario)
    {
        exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_USUARIO(:u); END;"),
             {{QStringLiteral("u"), usuario}});
    }
    int historicos()
    {
        return db()
            .value(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PCP.HISTORICO_ALTERACAO"))
            .toInt();
    }
    double ultimoHistorico()
    {
        return db()
            .value(QStringLiteral(
                "SELECT NVL(MAX(ID_HISTORICO_ALTERACAO), 0) FROM KAVRO_PCP.HISTORICO_ALTERACAO"))
            .toDouble();
    }
    // Opens the history of `empresa` from the list window with Alt+H and runs
    // `acao` in it; the window is closed afterwards when `acao` left it open.
    void historico(int empresa, const std::function<void(Janela&)>& acao)
    {
        QVERIFY(m_fx->posiciona(empresa));
        QVERIFY(DetalheFixture::ativa(&m_fx->lista()));
        int vistas = 0;
        ProximoModal watcher(nullptr, [&](QWidget* modal) {
            auto* janela = qobject_cast<Janela*>(modal);
            QVERIFY2(janela, "the modal window is not the history");
            ++vistas;
            acao(*janela);
        });
        QTest::keyClick(&m_fx->lista(), Qt::Key_H, Qt::AltModifier);
        QCOMPARE(vistas, 1);
    }
    // Desfazer on the selected change, answered `resposta`.
    QStringList desfaz(Janela& janela, ui::PromptButton resposta = ui::PromptButton::Yes)
    {
        ui::PromptScript respostas({resposta});
        QTest::keyClick(&janela, Qt::Key_D, Qt::AltModifier);
        return respostas.texts();
    }

    std::unique_ptr<DetalheFixture> m_fx;
};

void TstHistorico::mostraCadaTipoDeAlteracaoComValoresAnteriorENovo_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("alteracao"); // table|row|operation
    QTest::addColumn<QString>("coluna");    // column|old|new

    QTest::newRow("parameter row")
        << QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET PERCENTUAL_VARIACAO_PESO = 7.25 WHERE "
                          "CODIGO_EMPRESA = 1")
        << QStringLiteral("Parâmetros|%1|Alteração")
        << QStringLiteral("PERCENTUAL_VARIACAO_PESO|2.5|7.25");
    QTest::newRow("label numbering")
        << QStringLiteral(
               "UPDATE KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA SET FORMATO_NUMERO_CAIXA = '000-000' "
               "WHERE ID_PARAMETRO_NUMERO_ETIQUETA = 2")
        << QStringLiteral("Numeração Etiquetas|2|Alteração")
        << QStringLiteral("FORMATO_NUMERO_CAIXA|00000000|000-000");
    QTest::newRow("reversal user")
        << QStringLiteral(
               "INSERT INTO KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO (ID_PARAMETRO_USUARIO_ESTORNO, "
               "CODIGO_EMPRESA, USUARIO) VALUES (90, 1, 'NOVO')")
        << QStringLiteral("Usuários Estorno|90|Inclusão") << QStringLiteral("USUARIO||NOVO");
    QTest::newRow("workstation")
        << QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = 'DESOSSA 9' "
                          "WHERE ID_PARAMETRO_BALANCA = 1")
        << QStringLiteral("Estações de Trabalho|1|Alteração")
        << QStringLiteral("NOME_ALIAS|ENTRADA DESOSSA 01|DESOSSA 9");
    QTest::newRow("scale") << QStringLiteral(
                                  "UPDATE KAVRO_PCP.PARAMETRO_BALANCA_ITEM SET PORTA = 'COM9' "
                                  "WHERE ID_PARAMETRO_BALANCA_ITEM = 1")
                           << QStringLiteral("Balanças da Estação|1|Alteração")
                           << QStringLiteral("PORTA|COM1|COM9");
    QTest::newRow("antenna")
        << QStringLiteral(
               "DELETE FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID WHERE ID_PARAMETRO_BALANCA_RFID = 2")
        << QStringLiteral("Antenas da Estação|2|Exclusão") << QStringLiteral("ID_ANTENA_RFID|2|");
    QTest::newRow("product flag") << QStringLiteral(
                                         "UPDATE KAVRO_VEN.PRODUTO SET IMPRIME_ETIQUETA_QUARTEIO = "
                                         "1 WHERE SEQUENCIAL_PRODUTO = 3")
                                  << QStringLiteral("Produto (Etiqueta Quarteio)|3|Alteração")
                                  << QStringLiteral("IMPRIME_ETIQUETA_QUARTEIO|0|1");
}

void TstHistorico::mostraCadaTipoDeAlteracaoComValoresAnteriorENovo()
{
    QFETCH(QString, sql);
    QFETCH(QString, alteracao);
    QFETCH(QString, coluna);
    exec(sql);
    const QString idParametro =
        db().value(QStringLiteral(
                       "SELECT ID_PARAMETROS FROM KAVRO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = 1"))
            .toString();
    const QString usuarioBanco = db().value(QStringLiteral("SELECT MAX(USUARIO_BANCO) FROM "
                                                           "KAVRO_PCP.HISTORICO_ALTERACAO"))
                                     .toString();
    if (!ErpTestDatabase::onServer())
        QCOMPARE(usuarioBanco, QStringLiteral("ERPDB"));
    QVERIFY(!usuarioBanco.isEmpty());
    historico(1, [&](Janela& janela) {
        QCOMPARE(janela.windowTitle(), QStringLiteral("Histórico de Alterações"));
        const QStringList vistas = linhas(janela.DBGrid1);
        QCOMPARE(vistas.size(), 1);
        const QStringList c = vistas.first().split(u'|');
        QCOMPARE(QDateTime::fromString(c.at(0), QStringLiteral("dd/MM/yyyy hh:mm:ss")).isValid(),
                 true);
        QCOMPARE(c.at(1), usuarioBanco);
        QCOMPARE(c.at(2), QStringLiteral("KAVRO"));
        QCOMPARE(alteracoes(janela).first(), alteracao.arg(idParametro));
        QVERIFY2(linhas(janela.DBGrid2).contains(coluna),
                 qPrintable(linhas(janela.DBGrid2).join(u'\n')));
        QCOMPARE(janela.B_Desfazer->isEnabled(), true);
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
}

void TstHistorico::desfazCadaOperacaoComoNovaAlteracao_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("registro"); // the row changed, as a query
    QTest::addColumn<QString>("desfeita"); // the undo's own change: table|row|operation

    QTest::newRow("update of the parameter row")
        << QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET PERCENTUAL_VARIACAO_PESO = 7.25, "
                          "PH_MINIMO = NULL, SQL_CODIGO_BARRAS = 'SELECT 1 FROM DUAL', "
                          "INICIO_PRODUCAO = SYSDATE - 3 WHERE CODIGO_EMPRESA = 1")
        << QStringLiteral("SELECT * FROM KAVRO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = 1")
        << QStringLiteral("Parâmetros|%1|Alteração");
    QTest::newRow("update of a scale")
        << QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA_ITEM SET PORTA = NULL, SLEEP = 250 "
                          "WHERE ID_PARAMETRO_BALANCA_ITEM = 1")
        << QStringLiteral(
               "SELECT * FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE ID_PARAMETRO_BALANCA_ITEM = 1")
        << QStringLiteral("Balanças da Estação|1|Alteração");
    QTest::newRow("update of the product flag")
        << QStringLiteral("UPDATE KAVRO_VEN.PRODUTO SET IMPRIME_ETIQUETA_QUARTEIO = 1 "
                          "WHERE SEQUENCIAL_PRODUTO = 3")
        << QStringLiteral("SELECT IMPRIME_ETIQUETA_QUARTEIO FROM KAVRO_VEN.PRODUTO "
                          "WHERE SEQUENCIAL_PRODUTO = 3")
        << QStringLiteral("Produto (Etiqueta Quarteio)|3|Alteração");
    QTest::newRow("insert of a reversal user")
        << QStringLiteral("INSERT INTO KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO "
                          "(ID_PARAMETRO_USUARIO_ESTORNO, CODIGO_EMPRESA, USUARIO) "
                          "VALUES (90, 1, 'NOVO')")
        << QStringLiteral("SELECT * FROM KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO "
                          "WHERE ID_PARAMETRO_USUARIO_ESTORNO = 90")
        << QStringLiteral("Usuários Estorno|90|Exclusão");
    QTest::newRow("delete of an antenna")
        << QStringLiteral(
               "DELETE FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID WHERE ID_PARAMETRO_BALANCA_RFID = 1")
        << QStringLiteral(
               "SELECT * FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID WHERE ID_PARAMETRO_BALANCA_RFID = 1")
        << QStringLiteral("Antenas da Estação|1|Inclusão");
    QTest::newRow("delete of a workstation")
        << QStringLiteral("DELETE FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID "
                          "WHERE ID_PARAMETRO_BALANCA = 3; "
                          "DELETE FROM KAVRO_PCP.PARAMETRO_BALANCA WHERE ID_PARAMETRO_BALANCA = 3")
        << QStringLiteral(
               "SELECT * FROM KAVRO_PCP.PARAMETRO_BALANCA WHERE ID_PARAMETRO_BALANCA = 3")
        << QStringLiteral("Estações de Trabalho|3|Inclusão");
}

void TstHistorico::desfazCadaOperacaoComoNovaAlteracao()
{
    QFETCH(QString, sql);
    QFETCH(QString, registro);
    QFETCH(QString, desfeita);
    const QStringList antes = db().rows(registro);
    for (const QString& comando : sql.split(QStringLiteral("; ")))
        exec(comando);
    QVERIFY(db().rows(registro) != antes);
    const int gravados = historicos();
    const QString idParametro =
        db().value(QStringLiteral(
                       "SELECT ID_PARAMETROS FROM KAVRO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = 1"))
            .toString();
    login(QStringLiteral("jpereira"));
    historico(1, [&](Janela& janela) {
        QCOMPARE(janela.B_Desfazer->isEnabled(), true);
        QCOMPARE(desfaz(janela), QStringList{kDesfazer});
        QCOMPARE(janela.desfeitas(), 1);
        // The undo is a change of its own, recorded and listed first.
        QCOMPARE(alteracoes(janela).first(), desfeita.arg(idParametro));
        QCOMPARE(celula(janela.DBGrid1, 0, 2), QStringLiteral("JPEREIRA"));
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
    QCOMPARE(db().rows(registro), antes);
    QCOMPARE(historicos(), gravados + 1);
}

void TstHistorico::respostaNaoDeixaTudoComoEstava()
{
    exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = 'DESOSSA 9' "
                        "WHERE ID_PARAMETRO_BALANCA = 1"));
    const QStringList antes = db().everyRow();
    historico(1, [&](Janela& janela) {
        QCOMPARE(desfaz(janela, ui::PromptButton::No), QStringList{kDesfazer});
        QCOMPARE(janela.desfeitas(), 0);
        QCOMPARE(linhas(janela.DBGrid1).size(), 1);
    });
    QVERIFY2(db().everyRow() == antes, ErpTestDatabase::rowsDiffering(antes, db().everyRow()));
    QVERIFY_NO_ERRORS(m_fx->erros);
}

void TstHistorico::recusaDesfazer_data()
{
    // The commands run, the row of the list (0 newest) whose change is undone,
    // and the message.
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<int>("empresa");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("mensagem");

    QTest::newRow("changed again since")
        << QStringList{QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = 'A' "
                                      "WHERE ID_PARAMETRO_BALANCA = 1"),
                       QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = 'B' "
                                      "WHERE ID_PARAMETRO_BALANCA = 1")}
        << 1 << 1
        << QStringLiteral("O registro foi alterado novamente depois desta alteração. Desfaça "
                          "antes as alterações mais recentes dele.");
    // The later changes' history was deleted, as a plant may do.
    QTest::newRow("row gone")
        << QStringList{QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA_ITEM SET PORTA = 'COM9' "
                                      "WHERE ID_PARAMETRO_BALANCA_ITEM = 1"),
                       QStringLiteral("DELETE FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM "
                                      "WHERE ID_PARAMETRO_BALANCA_ITEM = 1"),
                       QStringLiteral(
                           "DELETE FROM KAVRO_PCP.HISTORICO_ALTERACAO WHERE "
                           "ID_HISTORICO_ALTERACAO > (SELECT MIN(ID_HISTORICO_ALTERACAO) "
                           "FROM KAVRO_PCP.HISTORICO_ALTERACAO)")}
        << 1 << 0 << QStringLiteral("O registro desta alteração não existe mais.");
    QTest::newRow("deleted row back again")
        << QStringList{QStringLiteral("DELETE FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID "
                                      "WHERE ID_PARAMETRO_BALANCA_RFID = 2"),
                       QStringLiteral("INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA_RFID "
                                      "(ID_PARAMETRO_BALANCA_RFID, ID_PARAMETRO_BALANCA) "
                                      "VALUES (2, 1)"),
                       QStringLiteral(
                           "DELETE FROM KAVRO_PCP.HISTORICO_ALTERACAO WHERE "
                           "ID_HISTORICO_ALTERACAO > (SELECT MIN(ID_HISTORICO_ALTERACAO) "
                           "FROM KAVRO_PCP.HISTORICO_ALTERACAO)")}
        << 1 << 0 << QStringLiteral("O registro desta exclusão já existe novamente.");
    QTest::newRow("blocking job hour")
        << QStringList{QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET HORA_BLOQUEIO_PRODUTO = 0.5 "
                                      "WHERE CODIGO_EMPRESA = 2")}
        << 2 << 0
        << QStringLiteral("Esta alteração muda o bloqueio de produtos inativos, que mantém um JOB "
                          "no banco de dados. Desfaça-a pelo cadastro de parâmetros, gravando o "
                          "valor anterior.");
    QTest::newRow("blocking switched off")
        << QStringList{QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET "
                                      "BLOQUEIO_PRODUTOS_INATIVOS = 0, PH_MINIMO = 5 "
                                      "WHERE CODIGO_EMPRESA = 2")}
        << 2 << 0
        << QStringLiteral("Esta alteração muda o bloqueio de produtos inativos, que mantém um JOB "
                          "no banco de dados. Desfaça-a pelo cadastro de parâmetros, gravando o "
                          "valor anterior.");
}

void TstHistorico::recusaDesfazer()
{
    QFETCH(QStringList, sql);
    QFETCH(int, empresa);
    QFETCH(int, linha);
    QFETCH(QString, mensagem);
    for (const QString& comando : sql)
        exec(comando);
    const QStringList antes = db().everyRow();
    historico(empresa, [&](Janela& janela) {
        seleciona(janela.DBGrid1, linha);
        QCOMPARE(janela.MainTable->recNo(), linha + 1);
        QCOMPARE(desfaz(janela), QStringList{kDesfazer});
        QCOMPARE(janela.desfeitas(), 0);
        QVERIFY(janela.isVisible());
    });
    QCOMPARE(m_fx->erros, QStringList{mensagem});
    QVERIFY2(db().everyRow() == antes, ErpTestDatabase::rowsDiffering(antes, db().everyRow()));
}

void TstHistorico::recusaTabelaOuColunaHostilAntesDeQualquerSql_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QString>("mensagem");
    const QString tabelaRecusada =
        QStringLiteral("Esta alteração não pode ser desfeita: a tabela registrada não é uma das "
                       "tabelas do histórico.");
    const QString colunaRecusada = QStringLiteral(
        "Esta alteração não pode ser desfeita: ela registra uma coluna que a tabela não tem.");
    QTest::newRow("column") << QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA")
                            << QStringLiteral("ESTACAO = NULL WHERE 1 = 1 --")
                            << QStringLiteral("U") << colunaRecusada;
    QTest::newRow("column of a reinsert") << QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA")
                                          << QStringLiteral("ESTACAO) SELECT 1 FROM DUAL --")
                                          << QStringLiteral("D") << colunaRecusada;
    QTest::newRow("table") << QStringLiteral("KAVRO_PCP.PARAMETROS SET PH_MINIMO = 0 --")
                           << QStringLiteral("NOME_ALIAS") << QStringLiteral("U") << tabelaRecusada;
    QTest::newRow("product row deleted")
        << QStringLiteral("KAVRO_VEN.PRODUTO") << QStringLiteral("IMPRIME_ETIQUETA_QUARTEIO")
        << QStringLiteral("I") << tabelaRecusada;
}

// Anyone with a login can write history rows: their names never become SQL.
void TstHistorico::recusaTabelaOuColunaHostilAntesDeQualquerSql()
{
    QFETCH(QString, tabela);
    QFETCH(QString, coluna);
    QFETCH(QString, operacao);
    QFETCH(QString, mensagem);
    const double id = ultimoHistorico() + 1000;
    exec(QStringLiteral("INSERT INTO KAVRO_PCP.HISTORICO_ALTERACAO (ID_HISTORICO_ALTERACAO, "
                        "DATA_ALTERACAO, USUARIO_BANCO, USUARIO, CODIGO_EMPRESA, TABELA, "
                        "ID_REGISTRO, OPERACAO) VALUES (:id, SYSDATE, 'INTRUSO', 'INTRUSO', 1, "
                        ":tabela, 1, :operacao)"),
         {{QStringLiteral("id"), id},
          {QStringLiteral("tabela"), tabela},
          {QStringLiteral("operacao"), operacao}});
    exec(QStringLiteral("INSERT INTO KAVRO_PCP.HISTORICO_ALTERACAO_COLUNA "
                        "(ID_HISTORICO_ALTERACAO, COLUNA, TIPO_VALOR, VALOR_ANTERIOR, VALOR_NOVO) "
                        "VALUES (:id, :coluna, 'T', 'X', 'Y')"),
         {{QStringLiteral("id"), id}, {QStringLiteral("coluna"), coluna}});
    const QStringList antes = db().everyRow();
    const qsizetype jaRastreadas = m_fx->trace().lines().size();
    historico(1, [&](Janela& janela) {
        QCOMPARE(celula(janela.DBGrid1, 0, 1), QStringLiteral("INTRUSO"));
        QCOMPARE(desfaz(janela), QStringList{kDesfazer});
    });
    QCOMPARE(m_fx->erros, QStringList{mensagem});
    QVERIFY2(db().everyRow() == antes, ErpTestDatabase::rowsDiffering(antes, db().everyRow()));
    QVERIFY(m_fx->trace().hasStatement(QStringLiteral("FROM KAVRO_PCP.HISTORICO_ALTERACAO WHERE "
                                                      "ID_HISTORICO_ALTERACAO = "
                                                      ":ID_HISTORICO_ALTERACAO"),
                                       {QStringLiteral(":ID_HISTORICO_ALTERACAO")}));
    const QList<TraceFile::Line> rastreadas = m_fx->trace().lines().mid(jaRastreadas);
    QVERIFY(!rastreadas.isEmpty());
    for (const TraceFile::Line& linha : rastreadas) {
        QVERIFY2(!linha.statement.contains(tabela, Qt::CaseInsensitive) ||
                     tabela == QLatin1String("KAVRO_VEN.PRODUTO") ||
                     tabela == QLatin1String("KAVRO_PCP.PARAMETRO_BALANCA"),
                 qPrintable(linha.statement));
        QVERIFY2(!linha.statement.contains(coluna, Qt::CaseInsensitive) ||
                     coluna == QLatin1String("NOME_ALIAS") ||
                     coluna == QLatin1String("IMPRIME_ETIQUETA_QUARTEIO"),
                 qPrintable(linha.statement));
        QVERIFY2(!linha.statement.startsWith(QLatin1String("UPDATE")) &&
                     !linha.statement.startsWith(QLatin1String("INSERT")) &&
                     !linha.statement.startsWith(QLatin1String("DELETE")),
                 qPrintable(linha.statement));
    }
}

void TstHistorico::filtraPorDataUsuarioTabelaEColuna()
{
    exec(
        QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET PH_MINIMO = 5.1 WHERE CODIGO_EMPRESA = 1"));
    login(QStringLiteral("jpereira"));
    exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = 'X' "
                        "WHERE ID_PARAMETRO_BALANCA = 2"));
    exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA_ITEM SET PORTA = 'COM7' "
                        "WHERE ID_PARAMETRO_BALANCA_ITEM = 3"));
    // Another company's change is never listed.
    exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = 'Y' "
                        "WHERE ID_PARAMETRO_BALANCA = 4"));
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString amanha = QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    historico(1, [&](Janela& janela) {
        QCOMPARE(alteracoes(janela),
                 (QStringList{QStringLiteral("Balanças da Estação|3|Alteração"),
                              QStringLiteral("Estações de Trabalho|2|Alteração"),
                              QStringLiteral("Parâmetros|1|Alteração")}));
        digita(janela.E_Usuario, QStringLiteral("jper"));
        QCOMPARE(alteracoes(janela).size(), 2);
        QCOMPARE(celula(janela.DBGrid1, 1, 2), QStringLiteral("JPEREIRA"));
        janela.CB_Tabela->setCurrentIndex(
            janela.CB_Tabela->findText(QStringLiteral("Estações de Trabalho")));
        QCOMPARE(alteracoes(janela),
                 QStringList{QStringLiteral("Estações de Trabalho|2|Alteração")});
        digita(janela.E_Usuario, QString());
        janela.CB_Tabela->setCurrentIndex(0);
        digita(janela.E_Coluna, QStringLiteral("ph_min"));
        QCOMPARE(alteracoes(janela), QStringList{QStringLiteral("Parâmetros|1|Alteração")});
        digita(janela.E_Coluna, QString());
        digita(janela.E_DataInicial, amanha);
        QCOMPARE(alteracoes(janela), QStringList());
        QCOMPARE(janela.B_Desfazer->isEnabled(), false);
        digita(janela.E_DataInicial, hoje);
        digita(janela.E_DataFinal, hoje);
        QCOMPARE(alteracoes(janela).size(), 3);
        QCOMPARE(janela.B_Desfazer->isEnabled(), true);
        digita(janela.E_DataFinal, QStringLiteral("31/02/2026"));
    });
    QCOMPARE(m_fx->erros,
             QStringList{QStringLiteral("Data final inválida: informe a data como dd/mm/aaaa.")});
    QVERIFY(m_fx->trace().hasStatement(QStringLiteral("LIKE :USUARIO_ERP"),
                                       {QStringLiteral(":USUARIO_ERP")}));
    QVERIFY(m_fx->trace().hasStatement(QStringLiteral("C.COLUNA LIKE :COLUNA"),
                                       {QStringLiteral(":COLUNA")}));
    VERIFY_NOT_TRACED(m_fx->trace(), QStringLiteral("%JPER%"));
    VERIFY_NOT_TRACED(m_fx->trace(), QStringLiteral("%PH_MIN%"));
}

void TstHistorico::filtroDaJanelaDaCasaSobreALista()
{
    exec(
        QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET PH_MINIMO = 5.1 WHERE CODIGO_EMPRESA = 1"));
    exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = 'X' "
                        "WHERE ID_PARAMETRO_BALANCA = 2"));
    historico(1, [&](Janela& janela) {
        framework::FilterCriteria criterios;
        criterios.append({QString(), QStringLiteral("TABELA"), QStringLiteral("IGUAL"),
                          QStringLiteral("KAVRO_PCP.PARAMETROS"), QString()});
        janela.Q_Criterio_Filtro2 = criterios;
        ProximoModal filtro(&janela, [](QWidget* construtor) {
            QTest::mouseClick(construtor->findChild<QToolButton*>(QStringLiteral("B_OK1")),
                              Qt::LeftButton);
        });
        QTest::keyClick(&janela, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(filtro.vistos, 1);
        QCOMPARE(alteracoes(janela), QStringList{QStringLiteral("Parâmetros|1|Alteração")});
        // A quick filter keeps the builder's conditions.
        digita(janela.E_Coluna, QStringLiteral("NOME"));
        QCOMPARE(alteracoes(janela), QStringList());
        digita(janela.E_Coluna, QString());
        QCOMPARE(alteracoes(janela), QStringList{QStringLiteral("Parâmetros|1|Alteração")});
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
}

void TstHistorico::mostraORegistroNoMomentoDaAlteracao()
{
    exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = 'PRIMEIRO' "
                        "WHERE ID_PARAMETRO_BALANCA = 1"));
    exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = 'SEGUNDO', "
                        "PLC_TAG_SERVER = 'TAG' WHERE ID_PARAMETRO_BALANCA = 1"));
    exec(QStringLiteral(
        "DELETE FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID WHERE ID_PARAMETRO_BALANCA_RFID = 2"));
    historico(1, [&](Janela& janela) {
        QCOMPARE(alteracoes(janela),
                 (QStringList{QStringLiteral("Antenas da Estação|2|Exclusão"),
                              QStringLiteral("Estações de Trabalho|1|Alteração"),
                              QStringLiteral("Estações de Trabalho|1|Alteração")}));
        janela.PC_Detalhe->setCurrentIndex(1);
        QVERIFY(
            janela.L_Registro->text().startsWith(QStringLiteral("Registro como foi excluído em ")));
        QCOMPARE(valorNaData(janela, QStringLiteral("ID_ANTENA_RFID")), QStringLiteral("2"));
        QCOMPARE(valorNaData(janela, QStringLiteral("ID_PARAMETRO_BALANCA")), QStringLiteral("1"));
        seleciona(janela.DBGrid1, 2);
        QVERIFY(
            janela.L_Registro->text().startsWith(QStringLiteral("Registro após a alteração de ")));
        QCOMPARE(valorNaData(janela, QStringLiteral("NOME_ALIAS")), QStringLiteral("PRIMEIRO"));
        QCOMPARE(valorNaData(janela, QStringLiteral("PLC_TAG_SERVER")), QString());
        QCOMPARE(valorNaData(janela, QStringLiteral("ESTACAO")), QStringLiteral("DESOSSA-ENT-01"));
        seleciona(janela.DBGrid1, 1);
        QCOMPARE(valorNaData(janela, QStringLiteral("NOME_ALIAS")), QStringLiteral("SEGUNDO"));
        QCOMPARE(valorNaData(janela, QStringLiteral("PLC_TAG_SERVER")), QStringLiteral("TAG"));
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
}

void TstHistorico::atalhosDaListaEDoEditor()
{
    exec(
        QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET PH_MINIMO = 5.1 WHERE CODIGO_EMPRESA = 1"));
    QCOMPARE(m_fx->lista().B_Historico->text(), QStringLiteral("&Histórico"));
    // Esc closes the history; the list stays.
    historico(1, [](Janela& janela) {
        QTest::keyClick(&janela, Qt::Key_Escape);
        QVERIFY(!janela.isVisible());
    });
    historico(1, [](Janela& janela) {
        QCOMPARE(janela.B_Sair->text(), QStringLiteral("&Sair"));
        QCOMPARE(janela.B_Desfazer->text(), QStringLiteral("&Desfazer"));
        QVERIFY(janela.B_Novo->isHidden() && janela.B_Altera->isHidden() &&
                janela.B_Exclui->isHidden());
        QTest::keyClick(&janela, Qt::Key_S, Qt::AltModifier);
        QVERIFY(!janela.isVisible());
    });
    QVERIFY(m_fx->lista().isVisible());
    // Another company's history is its own.
    historico(2, [](Janela& janela) { QCOMPARE(linhas(janela.DBGrid1), QStringList()); });

    m_fx->altera(1, [&](TF_ParametroDetalhe& detalhe) {
        QCOMPARE(detalhe.B_Historico->text(), QStringLiteral("&Histórico"));
        int vistas = 0;
        ProximoModal watcher(&detalhe, [&](QWidget* modal) {
            auto* janela = qobject_cast<Janela*>(modal);
            QVERIFY(janela);
            ++vistas;
            QCOMPARE(alteracoes(*janela), QStringList{QStringLiteral("Parâmetros|1|Alteração")});
            QCOMPARE(janela->B_Desfazer->isEnabled(), true);
            QTest::keyClick(janela, Qt::Key_Escape);
            QVERIFY(!janela->isVisible());
        });
        QTest::keyClick(&detalhe, Qt::Key_H, Qt::AltModifier);
        QCOMPARE(vistas, 1);
        QVERIFY(detalhe.isVisible());
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
}

void TstHistorico::editorComAlteracoesPendentesNaoDesfazNemPerdeNada()
{
    exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = 'X' "
                        "WHERE ID_PARAMETRO_BALANCA = 2"));
    ui::PromptScript respostas({ui::PromptButton::No});
    m_fx->altera(1, [&](TF_ParametroDetalhe& detalhe) {
        detalhe.parametros().fieldByName(QStringLiteral("PH_MINIMO"))->setValue(6.5);
        ProximoModal watcher(&detalhe, [&](QWidget* modal) {
            auto* janela = qobject_cast<Janela*>(modal);
            QVERIFY(janela);
            QCOMPARE(janela->B_Desfazer->isEnabled(), false);
            QCOMPARE(janela->B_Desfazer->toolTip(),
                     QStringLiteral("Grave ou cancele as alterações do cadastro antes de desfazer "
                                    "uma alteração."));
            // Alt+D does nothing while the button is off.
            QTest::keyClick(janela, Qt::Key_D, Qt::AltModifier);
            QCOMPARE(janela->desfeitas(), 0);
        });
        detalhe.B_Historico->click();
        QCOMPARE(watcher.vistos, 1);
        QCOMPARE(detalhe.parametros().fieldByName(QStringLiteral("PH_MINIMO"))->asFloat(), 6.5);
        QVERIFY(detalhe.parametros().isModified());
    });
    // The editor's own save question, answered No: nothing saved.
    QCOMPARE(respostas.texts(),
             QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")});
    QCOMPARE(m_fx->gravado(1, QStringLiteral("PH_MINIMO")).toDouble(), 5.4);
    QCOMPARE(db().value(QStringLiteral("SELECT NOME_ALIAS FROM KAVRO_PCP.PARAMETRO_BALANCA "
                                       "WHERE ID_PARAMETRO_BALANCA = 2"))
                 .toString(),
             QStringLiteral("X"));
    QVERIFY_NO_ERRORS(m_fx->erros);
}

void TstHistorico::desfazerPeloEditorMostraOValorAnterior()
{
    m_fx->altera(1, [&](TF_ParametroDetalhe& detalhe) {
        detalhe.parametros().fieldByName(QStringLiteral("PH_MINIMO"))->setValue(6.5);
        detalhe.B_Grava->click();
    });
    QCOMPARE(m_fx->gravado(1, QStringLiteral("PH_MINIMO")).toDouble(), 6.5);
    m_fx->altera(1, [&](TF_ParametroDetalhe& detalhe) {
        auto* campo =
            qobject_cast<QLineEdit*>(detalhe.controleDoCampo(QStringLiteral("PH_MINIMO")));
        QVERIFY(campo);
        const QString mostrado = campo->text();
        QVERIFY2(mostrado.startsWith(QStringLiteral("6,5")), qPrintable(mostrado));
        ProximoModal watcher(&detalhe, [&](QWidget* modal) {
            auto* janela = qobject_cast<Janela*>(modal);
            QVERIFY(janela);
            QVERIFY(linhas(janela->DBGrid2).contains(QStringLiteral("PH_MINIMO|5.4|6.5")));
            QCOMPARE(desfaz(*janela), QStringList{kDesfazer});
            QCOMPARE(janela->desfeitas(), 1);
        });
        QTest::keyClick(&detalhe, Qt::Key_H, Qt::AltModifier);
        QCOMPARE(watcher.vistos, 1);
        QCOMPARE(detalhe.parametros().fieldByName(QStringLiteral("PH_MINIMO"))->asFloat(), 5.4);
        QVERIFY(!detalhe.parametros().isModified());
        QVERIFY2(campo->text().startsWith(QStringLiteral("5,4")), qPrintable(campo->text()));
    });
    QCOMPARE(m_fx->gravado(1, QStringLiteral("PH_MINIMO")).toDouble(), 5.4);
    QVERIFY_NO_ERRORS(m_fx->erros);
}

// An undo that puts back a layout made inactive since leaves the editor as
// any row read with it: its check reports it once, and Esc still closes.
void TstHistorico::editorFechaAposDesfazerUmLayoutInativo_data()
{
    QTest::addColumn<QStringList>("abas");
    QTest::newRow("from the field") << QStringList{QStringLiteral("Pesagem Quarteio")};
    QTest::newRow("from a permission list")
        << QStringList{QStringLiteral("Permissões"), QStringLiteral("Estorno Produção")};
}

void TstHistorico::editorFechaAposDesfazerUmLayoutInativo()
{
    QFETCH(QStringList, abas);
    exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET LAYOUT_QUARTEIO = 14 "
                        "WHERE CODIGO_EMPRESA = 1"));
    exec(QStringLiteral("UPDATE KAVRO_VEN.LAYOUT_EXP SET ATIVO = 0 WHERE ID_LAYOUT_EXP = 10"));
    const QString inativo =
        QStringLiteral("O Layout (10) encontra-se inativo! Por favor, verifique! ");
    ui::PromptScript respostas(
        {ui::PromptButton::Yes, ui::PromptButton::Ok, ui::PromptButton::Ok, ui::PromptButton::Ok});
    QString mostrado;
    bool fechado = false;
    m_fx->altera(1, [&](TF_ParametroDetalhe& detalhe) {
        QWidget* layout = detalhe.controleDoCampo(QStringLiteral("LAYOUT_QUARTEIO"));
        QVERIFY(layout);
        detalhe.trazParaFrente(abas, {});
        QWidget* aba = detalhe.PageControl1->currentWidget();
        QWidget* inicio = abas.size() == 1 ? layout : aba->findChild<ui::DataGrid*>();
        QVERIFY(inicio);
        inicio->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), inicio);
        ProximoModal watcher(&detalhe, [&](QWidget* modal) {
            auto* janela = qobject_cast<Janela*>(modal);
            QVERIFY(janela);
            QVERIFY(linhas(janela->DBGrid2).contains(QStringLiteral("LAYOUT_QUARTEIO|10|14")));
            QTest::keyClick(janela, Qt::Key_D, Qt::AltModifier);
            QCOMPARE(janela->desfeitas(), 1);
        });
        QTest::keyClick(&detalhe, Qt::Key_H, Qt::AltModifier);
        QCOMPARE(watcher.vistos, 1);
        mostrado = qobject_cast<QLineEdit*>(layout)->text();
        // The planner goes to the field again, then leaves with Esc.
        QVERIFY(DetalheFixture::ativa(&detalhe));
        detalhe.PageControl1->setCurrentWidget(detalhe.TS_PesagemQuarteio);
        layout->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), layout);
        for (int vez = 0; vez < 3 && detalhe.isVisible(); ++vez)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        fechado = !detalhe.isVisible();
    });
    QCOMPARE(mostrado, QStringLiteral("10"));
    QCOMPARE(respostas.texts(), (QStringList{kDesfazer, inativo}));
    QVERIFY(fechado);
    QCOMPARE(m_fx->gravado(1, QStringLiteral("LAYOUT_QUARTEIO")).toDouble(), 10.0);
    QVERIFY_NO_ERRORS(m_fx->erros);
}

void TstHistorico::consultaVeOHistoricoMasNaoDesfaz()
{
    exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = 'X' "
                        "WHERE ID_PARAMETRO_BALANCA = 2"));
    const double id = ultimoHistorico();
    login(QStringLiteral("consulta"));
    historico(1, [&](Janela& janela) {
        QCOMPARE(alteracoes(janela),
                 QStringList{QStringLiteral("Estações de Trabalho|2|Alteração")});
        QCOMPARE(janela.B_Desfazer->isEnabled(), false);
    });
    m_fx->altera(1, [&](TF_ParametroDetalhe& detalhe) {
        QVERIFY(detalhe.readOnlyPresentation());
        QCOMPARE(detalhe.B_Historico->isEnabled(), true);
        ProximoModal watcher(&detalhe, [&](QWidget* modal) {
            auto* janela = qobject_cast<Janela*>(modal);
            QVERIFY(janela);
            QCOMPARE(linhas(janela->DBGrid1).size(), 1);
            QCOMPARE(janela->B_Desfazer->isEnabled(), false);
        });
        QTest::keyClick(&detalhe, Qt::Key_H, Qt::AltModifier);
        QCOMPARE(watcher.vistos, 1);
    });
    // The data layer refuses it too, whatever a window shows.
    const QStringList antes = db().everyRow();
    QString recusa;
    try {
        DesfazerAlteracao::desfaz(id);
    } catch (const db::DbError& erro) {
        recusa = erro.message();
    }
    QCOMPARE(recusa, QStringLiteral("Usuário sem permissão para desfazer alterações!"));
    QVERIFY(db().everyRow() == antes);
    QVERIFY_NO_ERRORS(m_fx->erros);
}

QTEST_MAIN(TstHistorico)
#include "tst_historico.moc"
