#include "detail/DetalheFixture.h"
#include "detail/TF_ParametroDetalhe.h"
#include "module/ModuleApplication.h"
#include "module/ModuleTestDatabase.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// What the host leaves for the module before DBSync: the user and company of
// the session and the connection parameters in the session table.
void preparaSessao(const ModuleTestDatabase& erp, int empresa)
{
    erp.exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_USUARIO(:login); END;"),
             {{"login", QStringLiteral("KAVRO")}});
    erp.exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;"),
             {{"empresa", double(empresa)}});
    int posicao = 0;
    for (const auto& [nome, valor] :
         QList<QPair<QString, QString>>{{"LANGUAGE", "1"}, {"DEFAULT COMPANY", "3"}})
        erp.exec(QStringLiteral("insert into kavro.kavro_session (name, c_value, n_value) values "
                                "(:name, :value, :position)"),
                 {{"name", QStringLiteral("*BDE*") + nome},
                  {"value", valor},
                  {"position", double(++posicao)}});
}

QStringList coluna(TF_Parametro& lista, int indice)
{
    lista.MainTable->last();
    QStringList valores;
    for (int row = 0; row < lista.DS_MainTable->rowCount(); ++row)
        valores.append(lista.DS_MainTable->index(row, indice).data().toString());
    return valores;
}

// Answers every message box of the module at once while it lives and keeps
// its text, so that a failing check never leaves the run waiting on a
// question: the least committal button is taken (No, Cancel, else OK).
class Perguntas {
public:
    Perguntas()
        : m_anterior(ui::Prompt::setHandler([this](const ui::PromptRequest& pergunta) {
              textos.append(pergunta.text);
              for (ui::PromptButton botao : {ui::PromptButton::No, ui::PromptButton::Cancel})
                  if (pergunta.buttons.testFlag(botao))
                      return botao;
              return ui::PromptButton::Ok;
          }))
    {
    }
    ~Perguntas() { ui::Prompt::setHandler(std::move(m_anterior)); }
    Perguntas(const Perguntas&) = delete;
    Perguntas& operator=(const Perguntas&) = delete;

    QStringList textos;

private:
    ui::Prompt::Handler m_anterior;
};

} // namespace

// The module as the host runs it, on a database file: the list of all
// companies, a new company row saved through the save rules, and the row found
// again in a later run.
class TstHostFlow : public QObject {
    Q_OBJECT

private slots:
    void newCompanyRowIsSavedAndFoundAgain()
    {
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        const QString arquivo = pasta.filePath(QStringLiteral("erp.db"));
        {
            ModuleTestDatabase erp(arquivo, true);
            preparaSessao(erp, 3);
            roda(erp, pasta.path(), [&](TF_Parametro& lista, Perguntas& perguntas) {
                QCOMPARE(coluna(lista, 0), (QStringList{"1", "2"}));
                bool gravou = false;
                ProximoModal editor(&lista, [&](QWidget* janela) {
                    auto* detalhe = qobject_cast<TF_ParametroDetalhe*>(janela);
                    QVERIFY(detalhe);
                    QCOMPARE(detalhe->DBEdit_Empresa->text(), nomeEmpresa(erp, 3));
                    QCOMPARE(detalhe->parametros().value("PECAS_MAXIMA_GANCHEIRA").toInt(), 12);
                    QTest::mouseClick(detalhe->B_Grava, Qt::LeftButton);
                    QVERIFY(detalhe->isVisible());
                    informaMotivoEstorno(*detalhe, 2);
                    QTest::mouseClick(detalhe->B_Grava, Qt::LeftButton);
                    gravou = !detalhe->isVisible();
                });
                QTest::mouseClick(lista.B_Novo, Qt::LeftButton);
                QCOMPARE(editor.vistos, 1);
                QCOMPARE(perguntas.textos.size(), 1);
                QVERIFY(perguntas.textos.first().startsWith(
                    QStringLiteral("O Campo \"Motivo Estorno Última Pesagem\" deve ser")));
                QVERIFY(gravou);
                QCOMPARE(coluna(lista, 0), (QStringList{"1", "2", "3"}));
            });
        }

        // A later run on the same file finds the row as it was saved.
        ModuleTestDatabase erp(arquivo);
        QCOMPARE(erp.value("SELECT ID_MOTIVO_ESTORNO FROM KAVRO_PCP.PARAMETROS "
                           "WHERE CODIGO_EMPRESA = 3")
                     .toInt(),
                 2);
        preparaSessao(erp, 3);
        roda(erp, pasta.path(), [&](TF_Parametro& lista, Perguntas& perguntas) {
            QCOMPARE(coluna(lista, 0), (QStringList{"1", "2", "3"}));
            QVERIFY(lista.MainTable->locate(QStringLiteral("CODIGO_EMPRESA"), {3}));
            QVariantMap lido;
            ProximoModal editor(&lista, [&](QWidget* janela) {
                auto* detalhe = qobject_cast<TF_ParametroDetalhe*>(janela);
                QVERIFY(detalhe);
                QVERIFY(detalhe->alterando());
                lido.insert("empresa", detalhe->DBEdit_Empresa->text());
                for (const char* nome :
                     {"ID_MOTIVO_ESTORNO", "PECAS_MAXIMA_GANCHEIRA", "DIAS_LIMITE_PROD_RETROATIVA",
                      "DESCRICAO_MOTIVO_ESTORNO", "PADRAO_ETQ_RASTREABILIDADE"})
                    lido.insert(nome, detalhe->parametros().value(nome));
            });
            QTest::mouseClick(lista.B_Altera, Qt::LeftButton);
            QCOMPARE(editor.vistos, 1);
            QCOMPARE(perguntas.textos, QStringList());
            QCOMPARE(lido.value("empresa").toString(), nomeEmpresa(erp, 3));
            QCOMPARE(lido.value("ID_MOTIVO_ESTORNO").toInt(), 2);
            QCOMPARE(lido.value("PECAS_MAXIMA_GANCHEIRA").toInt(), 12);
            QCOMPARE(lido.value("DIAS_LIMITE_PROD_RETROATIVA").toInt(), 5);
            QCOMPARE(lido.value("DESCRICAO_MOTIVO_ESTORNO").toString(),
                     QStringLiteral("Etiqueta ilegível"));
            QCOMPARE(lido.value("PADRAO_ETQ_RASTREABILIDADE").toString(), QStringLiteral("N"));
        });
    }

private:
    // Starts the module, hands it the connection and opens the list modally;
    // `acao` runs on the list, which is then closed and the module ended.
    // Message boxes are answered at once (`acao` reads what they asked), and
    // errors are kept and fail the run instead of opening the error window:
    // nothing waits for an answer.
    static void roda(const ModuleTestDatabase& erp, const QString& pasta,
                     const std::function<void(TF_Parametro&, Perguntas&)>& acao)
    {
        Perguntas perguntas;
        ModuleApplication::start(pasta);
        ModuleApplication::instance()->dbSync(erp.handle());
        QStringList erros;
        ui::ErrorRouter::setHandler([&erros](const std::exception& erro) {
            erros.append(ui::ErrorRouter::messageOf(erro));
        });
        int vistas = 0;
        ProximoModal lista(nullptr, [&](QWidget* janela) {
            auto* parametros = qobject_cast<TF_Parametro*>(janela);
            QVERIFY(parametros);
            ++vistas;
            acao(*parametros, perguntas);
            QTest::mouseClick(parametros->B_Sair, Qt::LeftButton);
        });
        ModuleApplication::instance()->openParameters(true);
        ModuleApplication::exit();
        QCOMPARE(vistas, 1);
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n'))));
    }

    static QString nomeEmpresa(const ModuleTestDatabase& erp, int empresa)
    {
        return erp
            .value("SELECT RAZAO_SOCIAL FROM KAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e",
                   {{"e", empresa}})
            .toString();
    }

    // Through the field of the permissions tab where the editor has it, else
    // into the row as that field writes it.
    static void informaMotivoEstorno(TF_ParametroDetalhe& detalhe, int motivo)
    {
        if (auto* campo = qobject_cast<QLineEdit*>(detalhe.controleDoCampo("ID_MOTIVO_ESTORNO"))) {
            detalhe.trazParaFrente({QStringLiteral("Permissões")}, QString());
            QVERIFY(DetalheFixture::ativa(&detalhe));
            campo->setFocus(Qt::TabFocusReason);
            campo->selectAll();
            QTest::keyClicks(campo, QString::number(motivo));
            QTest::keyClick(campo, Qt::Key_Tab);
            return;
        }
        detalhe.parametros().fieldByName("ID_MOTIVO_ESTORNO")->setValue(motivo);
    }
};

QTEST_MAIN(TstHostFlow)
#include "tst_host_flow.moc"
