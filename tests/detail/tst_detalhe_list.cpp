/*
 * Drives the production parameter list window and its detail editor through a DetalheFixture that
 * is rebuilt for every test function. Message boxes are answered in order by a PromptScript, which
 * also records their texts. ProximoModal catches the next modal editor so a test can count it or
 * inspect it while it is still open. Private helpers read the job table and a company's stored row
 * straight from the database, so each test compares stored state before and after a button action.
 * jobFollowsTheSave is table-driven: prepara reshapes the demo rows, the editor fills values and
 * saves, and then the jobs, the job number and the other company's hour are checked.
 */
#include "DetalheFixture.h"
#include "NoErrors.h"
#include "detail/AbaEstoque.h"
#include "detail/TF_ParametroDetalhe.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/PromptScript.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QToolButton>
#include <QtTest>

namespace {

// An hour stored as a fraction of a day: 8/24 = 0.3333… plus 30/1440 = 0.0208… gives 0.354166…,
// the same value the 08:30 interval string in jobFollowsTheSave_data carries.
const double k0830 = 8 / 24.0 + 30 / 1440.0;
// The confirmation expected when a saved hour differs from the 03:00 hour another blocking company
// already uses; answered Yes in jobFollowsTheSave and No in declinedHourChangeSavesNothing.
const QString kPergunta = QStringLiteral("Atenção! Já existe um outro JOB cadastrado no horário: "
                                         "03:00:00  , deseja realmente alterar o horário do JOB?");
// The prompt expected second whenever a save is refused; the scripted No keeps the editor open.
const QString kSalvar = QStringLiteral("Dados alterados. Deseja gravar o registro?");
// The warning raised while ID_MOTIVO_ESTORNO is empty; a new row that should save must set that
// column.
const QString kRegra33 = QStringLiteral(
    "O Campo \"Motivo Estorno Última Pesagem\" deve ser preenchido, se o campo estiver vazio, ao "
    "utilizar o programa Produção e Estornar Última Pesagem ocorrerá problema!");

// The columns a tab would fill, written into the editor's row.
void preenche(TF_ParametroDetalhe& detalhe, const QVariantMap& valores)
{
    // QVariantMap iterates in key order, so fields are set alphabetically, not in the order the
    // caller wrote them.
    for (auto it = valores.begin(); it != valores.end(); ++it)
        detalhe.parametros().fieldByName(it.key())->setValue(it.value());
}

// The four columns that switch product blocking on at the given hour, with reason 1 and 3 months.
QVariantMap bloqueando(double hora)
{
    return {{"BLOQUEIO_PRODUTOS_INATIVOS", 1},
            {"HORA_BLOQUEIO_PRODUTO", hora},
            {"ID_MOTIVO_BLOQUEIO_PRODUTO", 1},
            {"QTDE_MESES_BLOQUEIO_PRODUTO", 3}};
}

} // namespace

// The list window and what its buttons do with the detail editor.
class TstDetalheList : public QObject {
    Q_OBJECT

private slots:
    // A fresh fixture per test function, so rows deleted or updated by one test never reach the
    // next.
    void init() { m_fixture = std::make_unique<DetalheFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void listShowsTheCompaniesAsSet()
    {
        TF_Parametro& lista = m_fixture->lista();
        // Title, hidden buttons, column headers, row count and display masks are checked in one
        // pass over the freshly opened list.
        QCOMPARE(lista.windowTitle(), QStringLiteral("Parâmetros Módulo Produção"));
        QVERIFY(lista.B_Localiza->isHidden());
        QVERIFY(lista.B_Print->isHidden());
        QVERIFY(!lista.Imprime1->isVisible());
        for (QAction* entrada : {lista.Novo1, lista.Altera1, lista.Exclui1})
            QVERIFY(entrada->isVisible() && entrada->isEnabled());
        const ui::DatasetModel* modelo = lista.DS_MainTable;
        QCOMPARE(modelo->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Código Empresa"));
        QCOMPARE(modelo->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Razão Social "));
        for (int coluna : {0, 1})
            QCOMPARE(modelo->headerData(coluna, Qt::Horizontal, Qt::TextAlignmentRole)
                         .value<Qt::Alignment>(),
                     Qt::Alignment(Qt::AlignCenter));
        // The demo data holds two companies.
        QCOMPARE(modelo->rowCount(), 2);

        // The hidden "&Localiza" ran: no control of the list holds the cursor.
        QVERIFY(DetalheFixture::ativa(&lista));
        // Focus moves after activation is processed, so the comparison is polled instead of read
        // once.
        QTRY_COMPARE(QApplication::focusWidget(), &lista);

        // Display masks each numeric column must carry after the list opens.
        const QList<QPair<QString, QString>> formatos{
            {"PERCENTUAL_VARIACAO_PESO", "##,###,##0.00"}, {"PESO_MEDIO_PALLET", "##,###,##0.00"},
            {"TARA_CARRETILHA", "##,###,##0.000"},         {"TARA_GANCHEIRA", "##,###,##0.0"},
            {"LIMITE_PESO_MINIMO", "##,###,##0.00"},       {"LIMITE_PESO_MAXIMO", "##,###,##0.00"},
        };
        for (const auto& [campo, formato] : formatos)
            QCOMPARE(lista.MainTable->fieldByName(campo)->displayFormat(), formato);
        // Reopened by a title click, the list keeps them.
        lista.CliqueTitulo(QStringLiteral("RAZAO_SOCIAL"));
        // CliqueTitulo reopens the dataset; the masks must be set again afterwards, not only on
        // the first open.
        QCOMPARE(lista.MainTable->fieldByName("TARA_GANCHEIRA")->displayFormat(),
                 QStringLiteral("##,###,##0.0"));
    }

    void emptyListOffersOnlyNovo()
    {
        // The table is emptied before a separate window is built, so that window opens on no rows;
        // the fixture's own list is not used here.
        m_fixture->db().exec("DELETE FROM KAVRO_PCP.PARAMETROS");
        TF_Parametro lista;
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        QCOMPARE(lista.DS_MainTable->rowCount(), 0);
        QVERIFY(lista.B_Novo->isEnabled());
        QVERIFY(!lista.B_Altera->isEnabled());
        QVERIFY(!lista.B_Exclui->isEnabled());
        QVERIFY(!lista.Altera1->isEnabled());
        QVERIFY(!lista.Exclui1->isEnabled());
    }

    void doubleClickChangesThatRow()
    {
        TF_Parametro& lista = m_fixture->lista();
        QString empresa;
        bool alterando = false;
        // The callback runs while the editor is shown modally, so the company text and mode are
        // captured before the editor goes away.
        ProximoModal editor(nullptr, [&](QWidget* janela) {
            auto* detalhe = qobject_cast<TF_ParametroDetalhe*>(janela);
            QVERIFY(detalhe);
            empresa = detalhe->DBEdit_Empresa->text();
            alterando = detalhe->alterando();
        });
        // Row index 1 is the second company; a single click makes it current before the double
        // click opens the editor on it.
        const QRect linha = lista.DBGrid1->visualRect(lista.DS_MainTable->index(1, 1));
        QTest::mouseClick(lista.DBGrid1->viewport(), Qt::LeftButton, {}, linha.center());
        QTest::mouseDClick(lista.DBGrid1->viewport(), Qt::LeftButton, {}, linha.center());
        QCOMPARE(editor.vistos, 1);
        QCOMPARE(empresa, lista.DS_MainTable->index(1, 1).data().toString());
        QVERIFY(!empresa.isEmpty());
        QVERIFY(alterando);
        // Once the modal returns, the list keeps no pointer to the editor and no editor child is
        // left behind.
        QCOMPARE(lista.detalhe(), nullptr);
        QVERIFY(lista.findChildren<TF_ParametroDetalhe*>().isEmpty());
    }

    // "&Exclui" asks, deletes without showing the editor and never runs the
    // save checks: the job and the other company stay as they are.
    void excluiAsksAndLeavesTheJob_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void excluiAsksAndLeavesTheJob()
    {
        QFETCH(bool, confirma);
        // Snapshots taken before the delete so the job table and company 1's row can be compared
        // afterwards.
        const QStringList jobs = this->jobs();
        const QStringList empresa1 = linha(1);
        // Company 2 owns job 1 in the demo data, so its deletion is the case where the job could
        // be touched.
        QVERIFY(m_fixture->posiciona(2));
        ui::PromptScript script({confirma ? ui::PromptButton::Yes : ui::PromptButton::No});
        // An empty callback only counts editors; zero is expected because Exclui never opens one.
        ProximoModal editor(nullptr, {});
        m_fixture->lista().B_Exclui->click();
        // Lets queued events run before the assertions.
        QTest::qWait(30);
        QCOMPARE(editor.vistos, 0);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
        // The stored row disappears only when confirmed; linha returns an empty list for a missing
        // company.
        QCOMPARE(linha(2).isEmpty(), confirma);
        QCOMPARE(m_fixture->lista().DS_MainTable->rowCount(), confirma ? 1 : 2);
        // Answered No, the same row stays current.
        if (!confirma)
            QCOMPARE(m_fixture->lista().MainTable->fieldByName("CODIGO_EMPRESA")->asInteger(), 2);
        QCOMPARE(this->jobs(), jobs);
        QCOMPARE(linha(1), empresa1);
        QVERIFY(m_fixture->lista().findChildren<TF_ParametroDetalhe*>().isEmpty());
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // A new row as "&Novo" fills it is refused by the rule of the reversal
    // reason alone; nothing is written and the editor stays in editing.
    void newRowSavedUnchangedFailsRule33Only()
    {
        // Ok dismisses the reversal-reason warning, and No declines the save prompt that follows,
        // so the editor stays open.
        ui::PromptScript script({ui::PromptButton::Ok, ui::PromptButton::No});
        bool aberto = false;
        bool inserindo = false;
        m_fixture->novo([&](TF_ParametroDetalhe& detalhe) {
            QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
            aberto = detalhe.isVisible();
            inserindo = detalhe.inserindo();
        });
        QVERIFY(aberto);
        QVERIFY(inserindo);
        QCOMPARE(script.texts(), (QStringList{kRegra33, kSalvar}));
        QCOMPARE(script.requests().first().icon, ui::PromptIcon::Warning);
        // The count staying at 2 shows nothing was inserted.
        QCOMPARE(m_fixture->db().value("SELECT COUNT(*) FROM KAVRO_PCP.PARAMETROS").toInt(), 2);
        QCOMPARE(m_fixture->lista().DS_MainTable->rowCount(), 2);
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    void newRowSavedReadsBackAndIsListed()
    {
        // No scripted answers; the texts list staying empty proves no prompt appeared.
        ui::PromptScript script;
        double id = 0;
        m_fixture->novo([&](TF_ParametroDetalhe& detalhe) {
            // The key is already assigned when the editor opens and must be the one stored.
            id = detalhe.parametros().fieldByName("ID_PARAMETROS")->asFloat();
            preenche(detalhe, {{"ID_MOTIVO_ESTORNO", 3}});
            QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
        });
        QVERIFY(script.texts().isEmpty());
        // The new row is company 3, after the two demo companies. PECAS_MAXIMA_GANCHEIRA is 12
        // without preenche having set it.
        QCOMPARE(m_fixture->gravado(3, "ID_PARAMETROS").toDouble(), id);
        QCOMPARE(m_fixture->gravado(3, "PECAS_MAXIMA_GANCHEIRA").toInt(), 12);
        QCOMPARE(m_fixture->gravado(3, "ID_MOTIVO_ESTORNO").toInt(), 3);
        // Read again, the list stays on the new row and shows what is stored.
        db::Query& tabela = *m_fixture->lista().MainTable;
        QCOMPARE(tabela.fieldByName("CODIGO_EMPRESA")->asFloat(), 3.0);
        // The description is read from the reopened list query, not from the editor.
        QCOMPARE(tabela.fieldByName("DESCRICAO_MOTIVO_ESTORNO")->asString(),
                 QStringLiteral("Produto trocado na balança"));
        QCOMPARE(m_fixture->lista().DS_MainTable->rowCount(), 3);
    }

    // An error before the editor shows (no sequence for the key) is shown,
    // and the editor is released; the list is left as it was.
    void failedNovoReleasesTheEditor()
    {
        // The sequence lives in main.ERPDB_SEQUENCE only in the embedded database, so the test
        // cannot remove it on a server.
        if (ErpTestDatabase::onServer())
            QSKIP("the sequence is removed from the embedded database's own table");
        // Without the sequence row, Novo fails while fetching the key, before the editor is shown.
        m_fixture->db().exec(
            "DELETE FROM main.ERPDB_SEQUENCE WHERE NAME = 'KAVRO_PCP.SQ_PARAMETROS'");
        ProximoModal editor(nullptr, {});
        m_fixture->lista().B_Novo->click();
        QTest::qWait(30);
        QCOMPARE(editor.vistos, 0);
        // The failure reaches the fixture's error list with this text.
        QCOMPARE(m_fixture->erros,
                 QStringList{QStringLiteral("Sequence Kavro_Pcp.SQ_Parametros não existe!")});
        QCOMPARE(m_fixture->lista().detalhe(), nullptr);
        QVERIFY(m_fixture->lista().findChildren<TF_ParametroDetalhe*>().isEmpty());
        // Browse state shows the pending insert was cancelled.
        QCOMPARE(m_fixture->lista().MainTable->state(), db::DatasetState::Browse);
        QCOMPARE(m_fixture->lista().DS_MainTable->rowCount(), 2);
    }

    // The job lifecycle across saves made by the editor's "&Grava". Demo:
    // company 2 blocks at 03:00 with job 1; company 1 does not block.
    void jobFollowsTheSave_data()
    {
        QTest::addColumn<QString>("antes"); // "", "semJob", "empresa1Bloqueia"
        QTest::addColumn<int>("empresa");   // 0: a new row of company 3
        QTest::addColumn<QVariantMap>("valores");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<QStringList>("jobs"); // JOB and INTERVAL afterwards
        QTest::addColumn<QVariant>("numero");  // the saved row's job number
        QTest::addColumn<double>("horaOutra"); // the other blocking company's hour

        // Expected DBA_JOBS rows: job number, a tab, then the interval. 0.125 is 3/24, the 03:00
        // hour; 0.354166666666667 is k0830.
        const QString as0300 = QStringLiteral("1\ttrunc(SYSDATE) + 1 +  0.125");
        const QString as0830 = QStringLiteral("1\ttrunc(SYSDATE) + 1 +  0.354166666666667");
        // Blocking at 08:30 plus reason 1, so the rule on the reversal reason lets a new row save.
        const QVariantMap novo = [] {
            QVariantMap valores = bloqueando(k0830);
            valores.insert("ID_MOTIVO_ESTORNO", 1);
            return valores;
        }();
        // semJob leaves no job and company 2 switched off; company 1 turns blocking on at 08:30,
        // job 1 is created with that interval, and no other company blocks, so -1 skips the hour
        // check.
        QTest::newRow("on, no job anywhere") << "semJob" << 1 << bloqueando(k0830) << false
                                             << QStringList{as0830} << QVariant(1) << -1.0;
        // A new company 3 at 08:30 while company 2 blocks at 03:00: the question is asked and
        // answered Yes, the job keeps 03:00, and company 2's stored hour becomes k0830.
        QTest::newRow("on, job exists, new row")
            << "" << 0 << novo << true << QStringList{as0300} << QVariant(1) << k0830;
        // Company 2 moves to 08:30 while company 1 also blocks: after Yes, the job interval moves
        // to 08:30 and company 1's hour follows.
        QTest::newRow("on, job exists, hour changed")
            << "empresa1Bloqueia" << 2 << QVariantMap{{"HORA_BLOQUEIO_PRODUTO", k0830}} << true
            << QStringList{as0830} << QVariant(1) << k0830;
        // Changing only the month count asks nothing, and both the job and company 1's hour stay
        // at 0.125.
        QTest::newRow("on, job exists, hour kept")
            << "empresa1Bloqueia" << 2 << QVariantMap{{"QTDE_MESES_BLOQUEIO_PRODUTO", 9}} << false
            << QStringList{as0300} << QVariant(1) << 0.125;
        // The only blocking company switching off removes the job and nulls its job number.
        QTest::newRow("off, last company")
            << "" << 2 << QVariantMap{{"BLOQUEIO_PRODUTOS_INATIVOS", 0}} << false << QStringList{}
            << QVariant() << -1.0;
        // Company 1 still blocks, so job 1 stays and company 2 keeps number 1.
        QTest::newRow("off, another still blocks")
            << "empresa1Bloqueia" << 2 << QVariantMap{{"BLOQUEIO_PRODUTOS_INATIVOS", 0}} << false
            << QStringList{as0300} << QVariant(1) << 0.125;
    }
    void jobFollowsTheSave()
    {
        QFETCH(QString, antes);
        QFETCH(int, empresa);
        QFETCH(QVariantMap, valores);
        QFETCH(bool, pergunta);
        QFETCH(QStringList, jobs);
        QFETCH(QVariant, numero);
        QFETCH(double, horaOutra);
        // prepara runs before the editor opens, so the editor starts from the reshaped rows.
        prepara(antes);

        // Yes answers the hour question when it comes; in rows without the question it stays
        // unused.
        ui::PromptScript script({ui::PromptButton::Yes});
        bool fechou = false;
        const auto grava = [&](TF_ParametroDetalhe& detalhe) {
            preenche(detalhe, valores);
            QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
            // Read inside the callback while the editor still exists: closing means the save went
            // through.
            fechou = !detalhe.isVisible();
        };
        if (empresa == 0)
            m_fixture->novo(grava);
        else
            m_fixture->altera(empresa, grava);
        QVERIFY(fechou);
        QCOMPARE(script.texts(), pergunta ? QStringList{kPergunta} : QStringList{});
        QCOMPARE(this->jobs(), jobs);
        // A row saved through Novo is company 3.
        const int salva = empresa == 0 ? 3 : empresa;
        // Nullness is compared first, because toInt on a null value would read as 0.
        QCOMPARE(m_fixture->gravado(salva, "NUMERO_JOB_BLOQUEIO_PRODUTO").isNull(),
                 numero.isNull());
        if (!numero.isNull())
            QCOMPARE(m_fixture->gravado(salva, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(),
                     numero.toInt());
        if (horaOutra >= 0) {
            // The other company is 1 when company 2 was saved, and 2 otherwise, which covers
            // companies 1 and 3.
            const int outra = salva == 2 ? 1 : 2;
            QCOMPARE(m_fixture->gravado(outra, "HORA_BLOQUEIO_PRODUTO").toDouble(), horaOutra);
            // The list was read again: it shows the other company's hour too,
            // and stays on the saved row.
            QCOMPARE(listado(outra, "HORA_BLOQUEIO_PRODUTO"), horaOutra);
            QCOMPARE(m_fixture->lista().MainTable->fieldByName("CODIGO_EMPRESA")->asFloat(),
                     double(salva));
        }
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // Declining to move the other companies' hour leaves everything unsaved
    // and the editor in editing.
    void declinedHourChangeSavesNothing()
    {
        // Company 1 also blocks at 03:00, so moving company 2's hour raises the question.
        prepara(QStringLiteral("empresa1Bloqueia"));
        const QStringList jobs = this->jobs();
        const QStringList empresa1 = linha(1);
        const QStringList empresa2 = linha(2);
        // The first No declines the hour question, the second the save prompt.
        ui::PromptScript script({ui::PromptButton::No, ui::PromptButton::No});
        bool aberto = false;
        bool alterando = false;
        QVariant hora;
        m_fixture->altera(2, [&](TF_ParametroDetalhe& detalhe) {
            preenche(detalhe, {{"HORA_BLOQUEIO_PRODUTO", k0830}});
            QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
            aberto = detalhe.isVisible();
            alterando = detalhe.alterando();
            // The typed hour stays in the editor's dataset after the refusal.
            hora = detalhe.parametros().value("HORA_BLOQUEIO_PRODUTO");
        });
        QVERIFY(aberto);
        QVERIFY(alterando);
        QCOMPARE(hora.toDouble(), k0830);
        QCOMPARE(script.texts(), (QStringList{kPergunta, kSalvar}));
        QCOMPARE(this->jobs(), jobs);
        QCOMPARE(linha(1), empresa1);
        QCOMPARE(linha(2), empresa2);
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // A user with the no-update flag opens a row, types and tries to save:
    // nothing reaches the database.
    void noUpdateUserWritesNothing()
    {
        // With these permissions Grava and Novo are disabled, which is checked below.
        m_fixture->setPermissoes(0, 1, 0);
        const QStringList antes = m_fixture->db().rows("SELECT * FROM KAVRO_PCP.PARAMETROS");
        const QStringList jobs = this->jobs();
        ui::PromptScript script;
        bool gravaHabilitado = true;
        bool novoHabilitado = true;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            // A DBEdit bound to TARA_CARRETILHA is added to the stock tab to give the test a field
            // to type into.
            auto* tara = new ui::DBEdit(detalhe.TS_Estoque);
            tara->setFieldName(QStringLiteral("TARA_CARRETILHA"));
            tara->setDataset(&detalhe.parametros());
            QVERIFY(DetalheFixture::ativa(&detalhe));
            gravaHabilitado = detalhe.B_Grava->isEnabled();
            novoHabilitado = detalhe.B_Novo->isEnabled();
            tara->setFocus(Qt::TabFocusReason);
            tara->selectAll();
            QTest::keyClicks(tara, QStringLiteral("7"));
            // Ctrl+S and Insert try the keyboard routes to save and to a new row, alongside the
            // click on Grava.
            QTest::keyClick(tara, Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(tara, Qt::Key_Insert);
            QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
        });
        QVERIFY(!gravaHabilitado);
        QVERIFY(!novoHabilitado);
        QVERIFY(script.texts().isEmpty());
        // The whole table must match its earlier snapshot row for row.
        QCOMPARE(m_fixture->db().rows("SELECT * FROM KAVRO_PCP.PARAMETROS"), antes);
        QCOMPARE(this->jobs(), jobs);
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

private:
    // Rewrites the demo rows, then closes and reopens MainTable so the list shows them; without
    // the reopen the list would keep the old values.
    void prepara(const QString& antes)
    {
        // No jobs anywhere, and company 2 no longer blocks or holds a job number.
        if (antes == QLatin1String("semJob")) {
            m_fixture->db().exec("DELETE FROM DBA_JOBS");
            m_fixture->db().exec("UPDATE KAVRO_PCP.PARAMETROS SET BLOQUEIO_PRODUTOS_INATIVOS = 0, "
                                 "NUMERO_JOB_BLOQUEIO_PRODUTO = NULL WHERE CODIGO_EMPRESA = 2");
        } else if (antes == QLatin1String("empresa1Bloqueia")) {
            // Company 1 blocks too, at 03:00, sharing job 1 with company 2.
            m_fixture->db().exec("UPDATE KAVRO_PCP.PARAMETROS SET BLOQUEIO_PRODUTOS_INATIVOS = 1, "
                                 "HORA_BLOQUEIO_PRODUTO = 0.125, NUMERO_JOB_BLOQUEIO_PRODUTO = 1, "
                                 "ID_MOTIVO_BLOQUEIO_PRODUTO = 1, QTDE_MESES_BLOQUEIO_PRODUTO = 3 "
                                 "WHERE CODIGO_EMPRESA = 1");
        }
        m_fixture->lista().MainTable->close();
        m_fixture->lista().MainTable->open();
    }

    // Ordered by JOB so comparisons do not depend on storage order.
    QStringList jobs() const
    {
        return m_fixture->db().rows(
            QStringLiteral("SELECT JOB, INTERVAL FROM DBA_JOBS ORDER BY JOB"));
    }

    // An empty list means the company has no stored row.
    QStringList linha(int empresa) const
    {
        return m_fixture->db().rows(
            QStringLiteral("SELECT * FROM KAVRO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = ") +
            QString::number(empresa));
    }

    // A column of a company's row as the list shows it, without moving.
    double listado(int empresa, const QString& coluna) const
    {
        // Reads rows by index instead of moving the cursor, so the current row stays where the
        // save left it.
        db::Query& tabela = *m_fixture->lista().MainTable;
        const int empresaIndice = tabela.fieldByName("CODIGO_EMPRESA")->index();
        const int indice = tabela.fieldByName(coluna)->index();
        // Only rows already fetched are scanned; -1 marks a company that is not among them.
        for (int row = 0; row < tabela.fetchedCount(); ++row)
            if (tabela.valueAt(row, empresaIndice).toInt() == empresa)
                return tabela.valueAt(row, indice).toDouble();
        return -1;
    }

    std::unique_ptr<DetalheFixture> m_fixture;
};

// QTEST_MAIN builds the QApplication the shown windows need and runs every private slot in turn.
QTEST_MAIN(TstDetalheList)
#include "tst_detalhe_list.moc"
