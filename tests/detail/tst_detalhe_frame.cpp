#include "DetalheFixture.h"
#include "detail/TF_ParametroDetalhe.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/PromptScript.h"

#include <QTabWidget>
#include <QtTest>

class TstDetalheFrame : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<DetalheFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void opensOnTheCompanyRowWithElevenTabsInOrder()
    {
        QStringList abas;
        QString empresa;
        QString titulo;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            titulo = detalhe.windowTitle();
            empresa = detalhe.DBEdit_Empresa->text();
            for (int i = 0; i < detalhe.PageControl1->count(); ++i)
                abas << detalhe.PageControl1->tabText(i);
        });
        QCOMPARE(titulo, QStringLiteral("Detalhes Parâmetros Módulo Produção"));
        QCOMPARE(empresa, QStringLiteral("Frigorífico Vale do Taquari Ltda"));
        QCOMPARE(
            abas,
            (QStringList{
                QStringLiteral("Estoque"), QStringLiteral("Produção"), QStringLiteral("Etiquetas"),
                QStringLiteral("Estações de Trabalho"), QStringLiteral("Entrada Produção"),
                QStringLiteral("Pesagem Quarteio"), QStringLiteral("Pesagem Geral"),
                QStringLiteral("Pallet"), QStringLiteral("Pesagem Conferência Carcaça"),
                QStringLiteral("Permissões"), QStringLiteral("Rendimento Desossa/Miúdos")}));
        QVERIFY(m_fixture->erros.isEmpty());
    }

private:
    std::unique_ptr<DetalheFixture> m_fixture;
};

QTEST_MAIN(TstDetalheFrame)
#include "tst_detalhe_frame.moc"
