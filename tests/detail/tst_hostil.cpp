#include "DetalheFixture.h"
#include "HostileInputs.h"
#include "NoErrors.h"
#include "detail/TF_ParametroDetalhe.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/ui/PromptScript.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <cmath>

namespace {

// Makes current every page on the way to `widget`, so that it can take the cursor.
void mostra(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget()))
            pilha->setCurrentWidget(w);
    }
}

// Pasted over the field's text, then the field is left.
void cola(QWidget* campo, const QString& texto)
{
    mostra(campo);
    campo->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(campo)) {
        edit->selectAll();
        edit->del();
        edit->insert(texto);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(campo)) {
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_Delete);
        if (QLineEdit* edit = spin->findChild<QLineEdit*>())
            edit->insert(texto);
    }
    QTest::keyClick(campo, Qt::Key_Tab);
}

struct Campo {
    const char* controle;
    const char* coluna;
    double limite; // 10^(p - s)
};

} // namespace

// Hostile texts pasted into the editor's number fields: each is taken as a
// number the column holds or refused with a message that names the field;
// the field keeps the cursor when refused, and what it took is saved as is.
class TstHostil : public QObject {
    Q_OBJECT

private slots:
    void numerosColados()
    {
        DetalheFixture fx;
        HostileInputs entradas(11);
        const Campo campos[] = {
            {"DBSpinEdit_PERCENTUAL_VARIACAO_PESO", "PERCENTUAL_VARIACAO_PESO", 1000},
            {"DBEdit_QTDE_MESES_BLOQUEIO_PRODUTO", "QTDE_MESES_BLOQUEIO_PRODUTO", 1000},
        };
        const int total = 2500;
        int recusados = 0;
        QStringList inesperados;
        QVariant ultimo[2];
        ui::PromptScript respostas;
        fx.altera(2, [&](TF_ParametroDetalhe& detalhe) {
            for (int i = 0; i < total; ++i) {
                const Campo& c = campos[i % 2];
                auto* controle = detalhe.findChild<QWidget*>(QLatin1String(c.controle));
                QVERIFY(controle);
                const QString texto = entradas.next();
                const QVariant antes = detalhe.parametros().value(QLatin1String(c.coluna));
                fx.erros.clear();
                cola(controle, texto);
                const QVariant depois = detalhe.parametros().value(QLatin1String(c.coluna));
                const QString onde = QStringLiteral("%1 [%2]").arg(c.coluna, texto.left(60));
                if (!fx.erros.isEmpty()) {
                    ++recusados;
                    const QString& msg = fx.erros.first();
                    if (fx.erros.size() != 1 || !msg.contains(QStringLiteral("para o campo")))
                        inesperados << onde + QStringLiteral(": ") + fx.erros.join(" | ");
                    if (!controle->hasFocus())
                        inesperados << onde + QStringLiteral(": the cursor left a refused field");
                    if (depois != antes)
                        inesperados << onde + QStringLiteral(": a refused value reached the row");
                    fx.erros.clear();
                    // A good value typed over it, as the planner would.
                    cola(controle, QStringLiteral("1"));
                    if (!fx.erros.isEmpty())
                        inesperados << onde + QStringLiteral(": 1 refused after it: ") +
                                           fx.erros.join(" | ");
                    ultimo[i % 2] = detalhe.parametros().value(QLatin1String(c.coluna));
                    fx.erros.clear();
                    continue;
                }
                if (!depois.isNull()) {
                    const double v = depois.toDouble();
                    if (!std::isfinite(v) || std::abs(v) >= c.limite)
                        inesperados << onde + QStringLiteral(": took %1").arg(v);
                }
                ultimo[i % 2] = depois;
            }
            QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
            QVERIFY2(!detalhe.isVisible(),
                     qPrintable(respostas.texts().join(" | ") + fx.erros.join(" | ")));
        });
        qInfo("%d values pasted, %d refused", total, recusados);
        QVERIFY2(inesperados.isEmpty(), qPrintable(inesperados.mid(0, 10).join(u'\n')));
        QVERIFY(recusados > 0 && recusados < total);
        // What the fields last took is what was saved.
        for (int k = 0; k < 2; ++k)
            QCOMPARE(fx.gravado(2, QLatin1String(campos[k].coluna)).toDouble(),
                     ultimo[k].toDouble());
        QVERIFY_NO_ERRORS(fx.erros);
    }
};

QTEST_MAIN(TstHostil)
#include "tst_hostil.moc"
