#include "ErpTestDatabase.h"
#include "NoErrors.h"
#include "module/ModalWatcher.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultInjection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/PromptScript.h"
#include "workstations/TF_ParametroBalancaItem.h"
#include "workstations/TF_ParametroBalancaRFIDDetalhe.h"
#include "workstations/TF_Parametro_Balanca.h"
#include "workstations/TF_Parametro_Balanca_Copia.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

namespace {

// What a failing statement raises: a lock another session holds.
db::DbError ocupado()
{
    return db::DbError(db::DbError::Busy,
                       QStringLiteral("resource busy and acquire with NOWAIT specified or "
                                      "timeout expired"));
}

bool ocupadoMostrado(const QStringList& erros)
{
    return erros.size() == 1 && erros.first().startsWith(QLatin1String("ORA-00054"));
}

// Every row of every table, as text, but the sequences (a number drawn is
// never given back, on the server either) and the roles (their stored
// secrets differ from one database to another).
QStringList dados(const ErpTestDatabase& db)
{
    return db.everyRow({QStringLiteral("ERPDB_SEQUENCE"), QStringLiteral("ERPDB_ROLE")});
}

// What an armed failure left behind, collected once it fired.
struct Falha {
    bool disparou = false;
    QString comando;
    QStringList erros;
    QStringList depois;
    // The data once the user's next attempt went through.
    QStringList final;
    QByteArray onde() const { return comando.left(140).toUtf8(); }
};

// Company 1's workstations in the list the detail editor gives the
// workstation editor, and the one editor reused for all of them.
class Estacoes {
public:
    Estacoes() : banco(ErpTestDatabase::Content::Demo)
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        banco.exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(1); END;"));
        ui::ErrorRouter::setHandler(
            [this](const std::exception& e) { erros.append(ui::ErrorRouter::messageOf(e)); });
        lista = TF_Parametro_Balanca::criaLista(&dono);
        janela = new TF_Parametro_Balanca(
            *lista, [] { return 1.0; }, &dono);
        lista->paramByName(QStringLiteral("CODIGO_EMPRESA")).setInteger(1);
        lista->open();
    }
    ~Estacoes() { ui::ErrorRouter::setHandler({}); }

    void altera(int id, const std::function<void(TF_Parametro_Balanca&)>& acao)
    {
        QVERIFY(lista->locate(QStringLiteral("ID_PARAMETRO_BALANCA"), {id}));
        abre([&] { janela->AlteraRegistro(*lista); }, acao);
    }
    void novo(const std::function<void(TF_Parametro_Balanca&)>& acao)
    {
        abre([&] { janela->NovoRegistro(*lista); }, acao);
    }
    void define(int id, const QString& atribuicoes) const
    {
        banco.exec(QStringLiteral("update kavro_pcp.parametro_balanca set ") + atribuicoes +
                   QStringLiteral(" where id_parametro_balanca = ") + QString::number(id));
    }
    // Disarms the failure and collects what it left; false when it did not fire.
    bool colhe(Falha& falha, int n)
    {
        falha.disparou = db::FaultInjection::fired();
        falha.comando = db::FaultInjection::executedTexts().value(n - 1).simplified();
        db::FaultInjection::reset();
        if (!falha.disparou)
            return false;
        falha.erros = std::exchange(erros, {});
        falha.depois = dados(banco);
        return true;
    }

    ErpTestDatabase banco;
    QWidget dono;
    db::Query* lista = nullptr;
    TF_Parametro_Balanca* janela = nullptr;
    QStringList erros;

private:
    void abre(const std::function<void()>& operacao,
              const std::function<void(TF_Parametro_Balanca&)>& acao)
    {
        int vistos = 0;
        bool recusouFechar = false;
        ModalWatcher watcher([&](QWidget* modal) {
            QCOMPARE(modal, janela);
            ++vistos;
            janela->activateWindow();
            QApplication::setActiveWindow(janela);
            if (acao)
                acao(*janela);
            // A window that refuses to close would hang the test.
            ui::PromptScript naoGrava({ui::PromptButton::No});
            if (janela->isVisible())
                janela->close();
            if (janela->isVisible()) {
                recusouFechar = true;
                janela->done(0);
            }
        });
        operacao();
        QCOMPARE(vistos, 1);
        QVERIFY(!recusouFechar);
    }
};

void digita(QWidget* campo, const QString& texto)
{
    campo->setFocus();
    auto* edit = qobject_cast<QLineEdit*>(campo);
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, texto);
}

// Runs `acao` in the window of class T that `abre` opens over another modal
// window, then closes it if it stayed open. Returns whether it opened: a
// failure may keep it from opening at all.
template <class T>
bool noModal(const std::function<void()>& abre, const std::function<void(T&)>& acao)
{
    int vistos = 0;
    QTimer relogio;
    relogio.setInterval(10);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            auto* modal = qobject_cast<T*>(janela);
            if (!modal || !modal->isVisible())
                continue;
            relogio.stop();
            ++vistos;
            QApplication::setActiveWindow(modal);
            acao(*modal);
            if (modal->isVisible()) {
                ui::PromptScript naoGrava({ui::PromptButton::No});
                modal->close();
            }
            if (modal->isVisible())
                modal->done(0);
            return;
        }
    });
    relogio.start();
    abre();
    return vistos == 1;
}

int totalCaminhos = 0;
int totalFalhas = 0;

// Arms the nth statement from now to fail; 0 arms nothing.
void arma(int n)
{
    if (n > 0)
        db::FaultInjection::failNth(n, ocupado());
}

// `rodada(n, falha)` builds its fixture, arms the nth statement from the
// user's action (see arma), acts, checks what the failure left and the next
// attempt, and keeps the data at its end. Run first with nothing armed, then
// for n = 1, 2, ... until the armed failure no longer fires: every run ends
// with the data the run without a failure ended with.
void cadaComando(int minimo, const std::function<void(int, Falha&)>& rodada)
{
    Falha referencia;
    rodada(0, referencia);
    db::FaultInjection::reset();
    if (QTest::currentTestFailed())
        return;
    int falhas = 0;
    QStringList comandos;
    for (int n = 1; n <= 200; ++n) {
        Falha falha;
        rodada(n, falha);
        db::FaultInjection::reset();
        if (QTest::currentTestFailed()) {
            qWarning("statement %d failing: %s", n, falha.onde().constData());
            return;
        }
        if (!falha.disparou) {
            QVERIFY2(falhas >= minimo, QByteArray::number(falhas));
            qInfo("%d statements failed in turn:\n  %s", falhas,
                  qPrintable(comandos.join(QStringLiteral("\n  "))));
            ++totalCaminhos;
            totalFalhas += falhas;
            return;
        }
        ++falhas;
        comandos << falha.comando.left(90);
        QVERIFY2(falha.final == referencia.final,
                 falha.onde() + ErpTestDatabase::rowsDiffering(referencia.final, falha.final));
    }
    QFAIL("the write never ran out of statements");
}

bool ehLeitura(const QString& sql)
{
    return sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
}

int colunaPadrao(ui::DatasetModel* modelo)
{
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (modelo->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Padrão"))
            return c;
    return -1;
}

} // namespace

// Each write path of the workstation editors with each of its statements
// failing in turn: nothing is half-written, the error reaches the error
// window, the window keeps what the user gave, and the next attempt succeeds.
class TstBalancaFalhas : public QObject {
    Q_OBJECT

private slots:
    // Before any window prepares its statements.
    void initTestCase() { db::FaultInjection::install(); }
    void cleanup() { db::FaultInjection::reset(); }

    void estacaoAlterada()
    {
        const QString nome = QStringLiteral(
            "select nome_alias from kavro_pcp.parametro_balanca where id_parametro_balanca = 1");
        cadaComando(1, [&](int n, Falha& falha) {
            Estacoes e;
            e.define(1,
                     QStringLiteral("QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
            QStringList antes;
            QString mostrado;
            bool aberta = false;
            bool fechouDepois = false;
            e.altera(1, [&](TF_Parametro_Balanca& j) {
                digita(j.controleDoCampo(QStringLiteral("NOME_ALIAS")),
                       QStringLiteral("linha nova"));
                antes = dados(e.banco);
                arma(n);
                j.B_Grava->click();
                if (!e.colhe(falha, n))
                    return;
                aberta = j.isVisible();
                mostrado = j.Q_Parametro_Balanca.value(QStringLiteral("NOME_ALIAS")).toString();
                j.B_Grava->click();
                fechouDepois = !j.isVisible();
            });
            falha.final = dados(e.banco);
            if (!falha.disparou) {
                QVERIFY_NO_ERRORS(e.erros);
                QCOMPARE(e.banco.value(nome).toString(), QStringLiteral("LINHA NOVA"));
                return;
            }
            QVERIFY2(ocupadoMostrado(falha.erros), falha.onde() + falha.erros.join(" | ").toUtf8());
            QVERIFY2(falha.depois == antes,
                     falha.onde() + ErpTestDatabase::rowsDiffering(antes, falha.depois));
            QVERIFY2(aberta, falha.onde());
            QCOMPARE(mostrado, QStringLiteral("LINHA NOVA"));
            QVERIFY_NO_ERRORS(e.erros);
            QVERIFY(fechouDepois);
            QCOMPARE(e.banco.value(nome).toString(), QStringLiteral("LINHA NOVA"));
        });
    }

    // A new workstation: its key is drawn when it starts, before any failure
    // is armed; the save inserts it.
    void estacaoNova()
    {
        const QString nova = QStringLiteral(
            "select count(*) from kavro_pcp.parametro_balanca where estacao = 'PC-NOVA'");
        cadaComando(1, [&](int n, Falha& falha) {
            Estacoes e;
            QStringList antes;
            QString mostrado;
            bool aberta = false;
            e.novo([&](TF_Parametro_Balanca& j) {
                digita(j.controleDoCampo(QStringLiteral("ESTACAO")), QStringLiteral("pc-nova"));
                j.cbxPortaImpressora->setCurrentIndex(j.cbxPortaImpressora->findText("LPT1"));
                antes = dados(e.banco);
                arma(n);
                j.B_Grava->click();
                if (!e.colhe(falha, n))
                    return;
                aberta = j.isVisible();
                mostrado = j.Q_Parametro_Balanca.value(QStringLiteral("ESTACAO")).toString();
                j.B_Grava->click();
            });
            falha.final = dados(e.banco);
            if (!falha.disparou) {
                QVERIFY_NO_ERRORS(e.erros);
                QCOMPARE(e.banco.value(nova).toInt(), 1);
                return;
            }
            QVERIFY2(ocupadoMostrado(falha.erros), falha.onde() + falha.erros.join(" | ").toUtf8());
            QVERIFY2(falha.depois == antes,
                     falha.onde() + ErpTestDatabase::rowsDiffering(antes, falha.depois));
            QVERIFY2(aberta, falha.onde());
            QCOMPARE(mostrado, QStringLiteral("PC-NOVA"));
            QVERIFY_NO_ERRORS(e.erros);
            QCOMPARE(e.banco.value(nova).toInt(), 1);
        });
    }

    // "Alterar" of a scale saves the workstation first, then the scale
    // editor writes the scale.
    void balancaAlterada()
    {
        const QString sono = QStringLiteral("select sleep from kavro_pcp.parametro_balanca_item "
                                            "where id_parametro_balanca_item = 1");
        const QString nome = QStringLiteral(
            "select nome_alias from kavro_pcp.parametro_balanca where id_parametro_balanca = 1");
        cadaComando(2, [&](int n, Falha& falha) {
            Estacoes e;
            e.define(1,
                     QStringLiteral("QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
            QStringList antes, aoAbrir;
            QString nomeMostrado, sonoMostrado;
            bool itemAberto = false;
            bool aoMostrar = false;
            bool depoisDeFechar = false;
            const auto edita = [](TF_ParametroBalancaItem& item) {
                digita(item.findChild<QLineEdit*>(QStringLiteral("edtSleep")),
                       QStringLiteral("250"));
                QTest::keyClick(&item, Qt::Key_S, Qt::ControlModifier);
            };
            e.altera(1, [&](TF_Parametro_Balanca& j) {
                digita(j.controleDoCampo(QStringLiteral("NOME_ALIAS")),
                       QStringLiteral("BALANÇA A"));
                j.grdBalanca->setCurrentIndex(j.DS_BalancaItem->index(0, 0));
                antes = dados(e.banco);
                const auto alterar = [&] { j.btnAlteraBalancaItem->click(); };
                arma(n);
                const bool abriu =
                    noModal<TF_ParametroBalancaItem>(alterar, [&](TF_ParametroBalancaItem& item) {
                        aoAbrir = dados(e.banco);
                        // A read of the editor failed as it opened: the user
                        // types and saves all the same.
                        aoMostrar = db::FaultInjection::fired() && e.colhe(falha, n);
                        edita(item);
                        if (aoMostrar || !db::FaultInjection::fired())
                            return;
                        e.colhe(falha, n);
                        // The scale's save failed: its editor keeps what was typed.
                        itemAberto = item.isVisible();
                        sonoMostrado =
                            item.findChild<QLineEdit*>(QStringLiteral("edtSleep"))->text();
                        QTest::keyClick(&item, Qt::Key_S, Qt::ControlModifier);
                    });
                if (falha.disparou) {
                    QVERIFY2(abriu, falha.onde());
                    return;
                }
                if (!e.colhe(falha, n))
                    return;
                nomeMostrado = j.Q_Parametro_Balanca.value(QStringLiteral("NOME_ALIAS")).toString();
                // After the scale editor closed: the list read again, the scale written.
                depoisDeFechar = abriu;
                // Before it opened: the workstation's save or the scale
                // editor's reads; the user tries again.
                if (!abriu)
                    QVERIFY2(noModal<TF_ParametroBalancaItem>(alterar, edita), falha.onde());
            });
            falha.final = dados(e.banco);
            QVERIFY_NO_ERRORS(e.erros);
            QCOMPARE(e.banco.value(sono).toInt(), 250);
            QCOMPARE(e.banco.value(nome).toString(), QStringLiteral("BALANÇA A"));
            if (!falha.disparou)
                return;
            QVERIFY2(ocupadoMostrado(falha.erros), falha.onde() + falha.erros.join(" | ").toUtf8());
            if (depoisDeFechar) {
                QVERIFY2(ehLeitura(falha.comando), falha.onde());
            } else if (aoMostrar) {
                QVERIFY2(ehLeitura(falha.comando) && falha.depois == aoAbrir,
                         falha.onde() + ErpTestDatabase::rowsDiffering(aoAbrir, falha.depois));
            } else if (!sonoMostrado.isEmpty()) {
                QVERIFY2(itemAberto, falha.onde());
                QCOMPARE(sonoMostrado, QStringLiteral("250"));
                // Only the workstation, saved before its scale editor opened.
                QVERIFY2(falha.depois == aoAbrir,
                         falha.onde() + ErpTestDatabase::rowsDiffering(aoAbrir, falha.depois));
            } else {
                QVERIFY2(falha.depois == antes || ehLeitura(falha.comando),
                         falha.onde() + ErpTestDatabase::rowsDiffering(antes, falha.depois));
                QCOMPARE(nomeMostrado, QStringLiteral("BALANÇA A"));
            }
        });
    }

    // The "Padrão" check of a scale is written at once.
    void padraoDaBalanca()
    {
        const QString padroes = QStringLiteral(
            "select id_parametro_balanca_item, padrao from kavro_pcp.parametro_balanca_item "
            "where id_parametro_balanca = 1 order by 1");
        cadaComando(1, [&](int n, Falha& falha) {
            Estacoes e;
            e.define(1,
                     QStringLiteral("QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
            QStringList antes;
            QVariant mostrado;
            bool aberta = false;
            e.altera(1, [&](TF_Parametro_Balanca& j) {
                const int coluna = colunaPadrao(j.DS_BalancaItem);
                QVERIFY(coluna >= 0);
                const QModelIndex celula = j.DS_BalancaItem->index(1, coluna);
                j.grdBalanca->setCurrentIndex(celula);
                antes = dados(e.banco);
                arma(n);
                j.DS_BalancaItem->setData(celula, Qt::Checked, Qt::CheckStateRole);
                if (!e.colhe(falha, n))
                    return;
                aberta = j.isVisible();
                mostrado = j.DS_BalancaItem->index(1, coluna).data(Qt::CheckStateRole);
                // The user checks it again.
                j.DS_BalancaItem->setData(j.DS_BalancaItem->index(1, coluna), Qt::Checked,
                                          Qt::CheckStateRole);
            });
            falha.final = dados(e.banco);
            QVERIFY_NO_ERRORS(e.erros);
            QCOMPARE(e.banco.rows(padroes), (QStringList{"1\t1", "2\t1"}));
            if (!falha.disparou)
                return;
            QVERIFY2(ocupadoMostrado(falha.erros), falha.onde() + falha.erros.join(" | ").toUtf8());
            QVERIFY2(falha.depois == antes || ehLeitura(falha.comando),
                     falha.onde() + ErpTestDatabase::rowsDiffering(antes, falha.depois));
            QVERIFY(aberta);
            // The grid keeps what the user checked.
            if (falha.depois == antes)
                QCOMPARE(mostrado.toInt(), int(Qt::Checked));
        });
    }

    // Switching RFID off deletes the workstation's antennas at once.
    void rfidDesligado()
    {
        const QString antenas = QStringLiteral("select id_parametro_balanca_rfid from "
                                               "kavro_pcp.parametro_balanca_rfid order by 1");
        cadaComando(2, [&](int n, Falha& falha) {
            Estacoes e;
            e.define(1,
                     QStringLiteral("UTILIZA_RFID = 1, ID_ANTENA_RFID = 1, "
                                    "QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
            QStringList antes;
            bool aberta = false;
            bool marcado = false;
            bool naTroca = false;
            e.altera(1, [&](TF_Parametro_Balanca& j) {
                antes = dados(e.banco);
                arma(n);
                j.ckbUtilizaLeitorRFID->click();
                const int feitos = db::FaultInjection::executed();
                if (e.colhe(falha, n)) {
                    // The antennas' delete: the switch stays on.
                    naTroca = true;
                    aberta = j.isVisible();
                    marcado = j.ckbUtilizaLeitorRFID->isChecked();
                    j.ckbUtilizaLeitorRFID->click();
                    j.B_Grava->click();
                    return;
                }
                // The rest of the statements in the workstation's save.
                arma(n - feitos);
                j.B_Grava->click();
                if (n <= feitos || !e.colhe(falha, n - feitos))
                    return;
                aberta = j.isVisible();
                marcado = j.ckbUtilizaLeitorRFID->isChecked();
                j.B_Grava->click();
            });
            falha.final = dados(e.banco);
            QVERIFY_NO_ERRORS(e.erros);
            if (!falha.disparou) {
                QCOMPARE(e.banco.rows(antenas), QStringList{"3"});
                return;
            }
            QVERIFY2(ocupadoMostrado(falha.erros), falha.onde() + falha.erros.join(" | ").toUtf8());
            QVERIFY(aberta);
            if (naTroca) {
                QVERIFY2(falha.depois == antes,
                         falha.onde() + ErpTestDatabase::rowsDiffering(antes, falha.depois));
                QVERIFY(marcado);
            } else {
                // The antennas went at once; the workstation's row is as before.
                QVERIFY(!marcado);
                QCOMPARE(falha.depois.filter("KAVRO_PCP__PARAMETRO_BALANCA\t"),
                         antes.filter("KAVRO_PCP__PARAMETRO_BALANCA\t"));
            }
            QCOMPARE(e.banco.rows(antenas), QStringList{"3"});
            QCOMPARE(e.banco
                         .value(QStringLiteral("select utiliza_rfid from "
                                               "kavro_pcp.parametro_balanca where "
                                               "id_parametro_balanca = 1"))
                         .toInt(),
                     0);
        });
    }

    // The antenna editor saves the antenna chosen for the workstation.
    void antenaAlterada()
    {
        const QString gravada =
            QStringLiteral("SELECT ID_ANTENA_RFID FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID WHERE "
                           "ID_PARAMETRO_BALANCA_RFID = 2");
        cadaComando(1, [&](int n, Falha& falha) {
            Estacoes e;
            QWidget dono;
            db::Query* lista = TF_ParametroBalancaRFIDDetalhe::criaLista(&dono);
            auto* editor = new TF_ParametroBalancaRFIDDetalhe(*lista, &dono);
            lista->paramByName(QStringLiteral("ID_PARAMETRO_BALANCA")).setFloat(1);
            lista->open();
            QVERIFY(lista->locate(QStringLiteral("ID_PARAMETRO_BALANCA_RFID"), {2}));
            QStringList antes;
            bool aberto = false;
            QVariant mostrado;
            const auto escolhe = [&] {
                ui::DBLookupCombo* combo = editor->CmbAntenaRFID;
                combo->setFocus();
                for (int i = 0; i < combo->count(); ++i)
                    if (editor->qryRFID->valueAt(i, 0).toInt() == 4) {
                        combo->setCurrentIndex(i);
                        emit combo->activated(i);
                    }
            };
            ModalWatcher watcher([&](QWidget* janela) {
                janela->activateWindow();
                QApplication::setActiveWindow(janela);
                escolhe();
                antes = dados(e.banco);
                arma(n);
                QTest::mouseClick(editor->B_Grava, Qt::LeftButton);
                if (!e.colhe(falha, n))
                    return;
                aberto = editor->isVisible();
                mostrado = lista->value(QStringLiteral("ID_ANTENA_RFID"));
                QTest::mouseClick(editor->B_Grava, Qt::LeftButton);
            });
            editor->AlteraRegistro(*lista);
            QCOMPARE(watcher.seen, 1);
            falha.final = dados(e.banco);
            QVERIFY_NO_ERRORS(e.erros);
            QCOMPARE(e.banco.value(gravada).toInt(), 4);
            if (!falha.disparou)
                return;
            QVERIFY2(ocupadoMostrado(falha.erros), falha.onde() + falha.erros.join(" | ").toUtf8());
            QVERIFY2(falha.depois == antes || ehLeitura(falha.comando),
                     falha.onde() + ErpTestDatabase::rowsDiffering(antes, falha.depois));
            if (falha.depois == antes) {
                QVERIFY2(aberto, falha.onde());
                QCOMPARE(mostrado.toInt(), 4);
            }
        });
    }

    // "Copiar": the copy routine of the database makes the destination.
    void copia()
    {
        const QString copiada = QStringLiteral(
            "select count(*) from kavro_pcp.parametro_balanca where estacao = 'COPIA-01'");
        cadaComando(1, [&](int n, Falha& falha) {
            Estacoes e;
            QStringList antes = dados(e.banco);
            const auto copiar = [&] {
                ModalWatcher watcher([&](QWidget* janela) {
                    auto* dialogo = qobject_cast<TF_Parametro_Balanca_Copia*>(janela);
                    QVERIFY(dialogo);
                    dialogo->activateWindow();
                    QApplication::setActiveWindow(dialogo);
                    // Without its list of origins (its read failed) there
                    // is nothing to copy from: the user cancels.
                    if (dialogo->cmbOrigem->count() == 0) {
                        QTest::mouseClick(dialogo->SpeedButton1, Qt::LeftButton);
                        return;
                    }
                    dialogo->edtDestino->setFocus();
                    QTest::keyClicks(dialogo->edtDestino, QStringLiteral("copia-01"));
                    QTest::mouseClick(dialogo->SpeedButton2, Qt::LeftButton);
                });
                ui::PromptScript avisos;
                // As the tab's button runs it: an error reaches the error window.
                bool copiou = false;
                ui::ErrorRouter::run([&] { copiou = TF_Parametro_Balanca_Copia::Copiar(1); });
                return std::make_pair(copiou, avisos.texts());
            };
            arma(n);
            const auto [copiou, avisos] = copiar();
            if (!e.colhe(falha, n)) {
                QVERIFY(copiou);
                QVERIFY(avisos.isEmpty());
                QVERIFY_NO_ERRORS(e.erros);
                QCOMPARE(e.banco.value(copiada).toInt(), 1);
                falha.final = dados(e.banco);
                return;
            }
            // The copy reports its failure in its own two messages.
            const QStringList mostrados = falha.erros + avisos;
            QVERIFY2(!copiou, falha.onde());
            // Before the copy (the user's rights, the dialog's lists) the
            // error alone; in the copy its two messages.
            const QString problemas = QStringLiteral(
                "Problemas na Geração da Cópia do Parâmetros Balança, a Cópia não foi gerada.");
            // The copy's box tells a busy database in the session's words.
            const QString ocupado = QStringLiteral(
                "Erro ao copiar os Parâmetros Balança.\r\rOutro usuário está gravando estes "
                "dados neste momento.\rAguarde alguns instantes e tente novamente.");
            QVERIFY2((mostrados.size() == 1 && mostrados.first().startsWith("ORA-00054")) ||
                         (mostrados.size() == 2 && mostrados.first() == ocupado &&
                          mostrados.last() == problemas),
                     falha.onde() + mostrados.join(" | ").toUtf8());
            QVERIFY2(falha.depois == antes,
                     falha.onde() + ErpTestDatabase::rowsDiffering(antes, falha.depois));
            const auto [deNovo, avisosDeNovo] = copiar();
            QVERIFY(deNovo);
            QVERIFY(avisosDeNovo.isEmpty());
            QVERIFY_NO_ERRORS(e.erros);
            QCOMPARE(e.banco.value(copiada).toInt(), 1);
            falha.final = dados(e.banco);
        });
    }

    void cleanupTestCase()
    {
        qInfo("%d write paths of the workstation editors, %d statements failed in turn",
              totalCaminhos, totalFalhas);
    }
};

QTEST_MAIN(TstBalancaFalhas)
#include "tst_balanca_falhas.moc"
