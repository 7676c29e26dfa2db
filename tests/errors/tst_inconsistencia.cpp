/*
 * Tests the accounting-inconsistency viewer and how the error window hands over to it. Each test
 * makes company 7 the session's company. Rows are either handed to the database package with
 * registra, which holds them until the viewer writes them, or inserted straight into the table
 * with insere. An upper-case CTB_ONLINE error passed to TF_Erro::Translate opens the viewer
 * instead of the error window when rows are pending. The viewer shows the rows and leaves the
 * table empty when it closes. With no default printer, printing writes a PDF to a file chosen
 * through setPdfFileChooser, and pdfText reads that file back with pdftotext so pages, headers and
 * every row can be checked.
 */
#include "ErpTestDatabase.h"
#include "errors/TF_Erro.h"
#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"
#include "module/ModalWatcher.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/PromptScript.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using Viewer = TF_ProcessarContabilizacaoInconsistencia;

namespace {

// Carries the upper-case CTB_ONLINE marker that sends Translate to the viewer; the second line is
// a trace line after the message.
const QString erroContabil =
    QStringLiteral("ORA-20500: CTB_ONLINE: lançamento contábil rejeitado\nORA-06512: at line 12");

// One inconsistency row, in the shape that registra and insere bind.
struct Inconsistencia {
    int empresa;
    QDate data;
    QString chave;
    QString especie;
    QString documento;
    QString descricao;
};

// Strips all whitespace, so text can be compared however the PDF layout wrapped lines or spaced
// the columns.
QString semEspacos(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// True when the words of `words` appear in `text`'s words in the same order.
bool inOrder(const QStringList& words, const QStringList& text)
{
    // Each search starts one past the last match, so one word in the text cannot serve two
    // entries. For example, {a, b} in {x, a, y, b}: a is found at 1, the search for b starts at 2
    // and finds it at 3, giving true.
    qsizetype at = 0;
    for (const QString& word : words) {
        at = text.indexOf(word, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

QRegularExpression wholeWord(const QString& word)
{
    // The match is bounded by whitespace or the text's ends, so CHAVE-1 is not counted inside
    // CHAVE-10 through CHAVE-19 and each key's count can be exactly one.
    return QRegularExpression(QStringLiteral("(?<!\\S)") + QRegularExpression::escape(word) +
                              QStringLiteral("(?!\\S)"));
}

} // namespace

class TstInconsistencia : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_db = std::make_unique<ErpTestDatabase>();
        // The viewer reads this company's name for its report header, upper-cased, as
        // companyAndPeriod expects.
        m_db->exec(QStringLiteral("insert into KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                                  "values (7, 'Frigorífico Serra Azul Ltda')"));
        m_db->exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(7); END;"));
        m_erro = std::make_unique<TF_Erro>();
    }
    void cleanup()
    {
        m_erro.reset();
        m_db.reset();
        // footerCount changes the default locale; restoring it keeps later dates and numbers in
        // the system format.
        QLocale::setDefault(QLocale::system());
    }

    void viewerShowsTheRecordedRows()
    {
        // 34 characters repeated 12 times make 408 characters; the grid shows only the first 250.
        const QString longa = QStringLiteral("Conta contábil não parametrizada. ").repeated(12);
        // The grid order comes from the viewer's query, dates first: both 05/03 rows come before
        // 10/03, whatever order they were registered in.
        registra({7, QDate(2024, 3, 10), "NF-3", "NFE", "3003", "Sem centro de custo"});
        registra({7, QDate(2024, 3, 5), "NF-2", "NFE", "2002", longa});
        registra({7, QDate(2024, 3, 5), "CT-1", "CTE", "1001", "Histórico padrão inexistente"});
        QStringList rows;
        QStringList titles;
        QString footer;
        QVariant recorded;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* viewer = qobject_cast<Viewer*>(modal);
            QVERIFY(viewer);
            // Read while the viewer is open, because closing it empties the table that fills the
            // grid.
            rows = gridRows(viewer);
            for (int c = 0; c < viewer->DS_Inconsistencia->columnCount(); ++c)
                titles.append(viewer->DS_Inconsistencia->headerData(c, Qt::Horizontal).toString());
            footer = viewer->Rodape_Empresa->text();
            // Three here shows that the viewer wrote the held rows to the table while it was
            // showing.
            recorded = tableCount();
            QVERIFY(viewer->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(viewer->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        });
        m_erro->Translate(nullptr, db::DbError(erroContabil));

        QCOMPARE(watcher.seen, 1); // the viewer, and no message after it
        QCOMPARE(watcher.seenClass, QStringLiteral("TF_ProcessarContabilizacaoInconsistencia"));
        QCOMPARE(watcher.seenTitle, QStringLiteral("Inconsistências Contábeis"));
        QCOMPARE(titles,
                 (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
        QCOMPARE(rows, (QStringList{"7|05/03/2024|CT-1|CTE|1001|Histórico padrão inexistente",
                                    "7|05/03/2024|NF-2|NFE|2002|" + longa.left(250),
                                    "7|10/03/2024|NF-3|NFE|3003|Sem centro de custo"}));
        QCOMPARE(footer, QStringLiteral("Total: 3"));
        QCOMPARE(recorded, QVariant(3));
        // After closing, the table is empty and no viewer remains among the top-level widgets.
        QCOMPARE(tableCount(), QVariant(0));
        QCOMPARE(viewersAlive(), 0);
        // The package forgot what it held: recording again writes nothing.
        m_db->exec(QStringLiteral(
            "BEGIN KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
        QCOMPARE(tableCount(), QVariant(0));
    }

    // Three routes to close the viewer, each of which must hide it and leave the table empty.
    void closingEmptiesTheTable_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << QStringLiteral("esc");
        QTest::newRow("&Sair") << QStringLiteral("sair");
        QTest::newRow("context menu &Sair") << QStringLiteral("menu");
    }
    void closingEmptiesTheTable()
    {
        QFETCH(QString, how);
        registra({7, QDate(2024, 3, 5), "NF-2", "NFE", "2002", "Sem conta"});
        bool closedByItself = false;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* viewer = qobject_cast<Viewer*>(modal);
            QVERIFY(viewer);
            QCOMPARE(viewer->B_Sair->text(), QStringLiteral("&Sair"));
            QCOMPARE(viewer->B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
            QCOMPARE(viewer->Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
            QVERIFY(QTest::qWaitForWindowActive(modal));
            viewer->Grid_Inconsistencia->setFocus();
            if (how == "esc")
                QTest::keyClick(viewer->Grid_Inconsistencia, Qt::Key_Escape);
            else if (how == "sair")
                QTest::mouseClick(viewer->B_Sair, Qt::LeftButton);
            else
                viewer->Sair1->trigger();
            closedByItself = !modal->isVisible();
        });
        // Called directly, it returns true when it had rows to show.
        QVERIFY(Viewer::ProcessaInconsistencias(nullptr));
        QCOMPARE(watcher.seen, 1);
        QVERIFY(closedByItself);
        QCOMPARE(tableCount(), QVariant(0));
    }

    // Shown literally, such an error would leave the user with nothing at all
    // and the failed save unnoticed: when nothing was recorded, and when the
    // viewer cannot record or show the inconsistencies.
    void accountingErrorWithoutViewerIsShownAsAnyOther_data()
    {
        QTest::addColumn<bool>("viewerFails");
        QTest::newRow("nothing recorded") << false;
        QTest::newRow("viewer cannot record") << true;
    }
    void accountingErrorWithoutViewerIsShownAsAnyOther()
    {
        QFETCH(bool, viewerFails);
        if (viewerFails) {
            registra({7, QDate(2024, 3, 5), "NF-2", "NFE", "2002", "Sem conta"});
            // Dropped after registering, so the viewer cannot write the held row and Translate
            // falls back to the error window.
            m_db->exec(QStringLiteral("drop table KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"));
        }
        ui::PromptScript prompts;
        QString memo;
        ModalWatcher watcher([&](QWidget*) { memo = m_erro->Memo1->toPlainText(); });
        m_erro->Translate(nullptr, db::DbError(QStringLiteral(
                                       "ORA-20501: CTB_ONLINE: período contábil 03/2024 fechado")));
        QCOMPARE(watcher.seen, 1);
        QCOMPARE(watcher.seenClass, QStringLiteral("TF_Erro"));
        // The fallback shows the text after the code, as for any other database error.
        QCOMPARE(memo, QStringLiteral("CTB_ONLINE: período contábil 03/2024 fechado"));
        QCOMPARE(m_erro->sMensagemTecnica,
                 QStringLiteral("ORA-20501: CTB_ONLINE: período contábil 03/2024 fechado"));
        QVERIFY(prompts.requests().isEmpty());
        // Counted only when the table still exists.
        if (!viewerFails)
            QCOMPARE(tableCount(), QVariant(0));
    }

    // Called directly, the write failure escapes as a DbError and no window opens, unlike through
    // Translate, which falls back to the error window.
    void recordingFailsNothingElseHappens()
    {
        registra({7, QDate(2024, 3, 5), "NF-2", "NFE", "2002", "Sem conta"});
        m_db->exec(QStringLiteral("drop table KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"));
        ModalWatcher watcher;
        QVERIFY_THROWS_EXCEPTION(db::DbError, Viewer::ProcessaInconsistencias(nullptr));
        QCOMPARE(watcher.seen, 0);
    }

    void aFailingViewerStillCleansUp()
    {
        // The viewer's creation reads the company's name.
        m_db->exec(QStringLiteral("drop table KAVRO_FIS.EMPRESA"));
        registra({7, QDate(2024, 3, 5), "NF-2", "NFE", "2002", "Sem conta"});
        ModalWatcher watcher;
        QVERIFY_THROWS_EXCEPTION(db::DbError, Viewer::ProcessaInconsistencias(nullptr));
        QCOMPARE(watcher.seen, 0);
        // Even when the viewer fails during creation, the table ends empty and no viewer widget is
        // left behind.
        QCOMPARE(tableCount(), QVariant(0));
        QCOMPARE(viewersAlive(), 0);
    }

    void footerCount_data()
    {
        // The count follows the default QLocale's group separator: 1234 gives 1.234 under pt_BR,
        // and 1001 gives 1,001 under en_US.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("footer");
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("empty") << br << 0 << QStringLiteral("Total: 0");
        QTest::newRow("one") << br << 1 << QStringLiteral("Total: 1");
        QTest::newRow("thousands, pt_BR") << br << 1234 << QStringLiteral("Total: 1.234");
        QTest::newRow("thousands, en_US") << us << 1001 << QStringLiteral("Total: 1,001");
    }
    void footerCount()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, rows);
        QFETCH(QString, footer);
        QLocale::setDefault(locale);
        // Inserted straight into the table, since the viewer is built here directly rather than
        // through ProcessaInconsistencias; keys K0, K1 and so on stay distinct.
        for (int i = 0; i < rows; ++i)
            insere({7, QDate(2024, 3, 5), QStringLiteral("K%1").arg(i), "NFE", "1", "x"});
        Viewer viewer;
        viewer.show();
        QCOMPARE(viewer.Rodape_Empresa->text(), footer);
    }

    void companyAndPeriod()
    {
        // The database clock runs three days behind. The dates are taken before and after
        // construction in case midnight passes in between, and the period is that single day, as
        // built by periodo.
        m_db->setClockOffset(-3);
        const QDate before = QDate::currentDate().addDays(-3);
        Viewer viewer;
        const QDate after = QDate::currentDate().addDays(-3);
        QCOMPARE(viewer.sEmpresaContabil, QStringLiteral("FRIGORÍFICO SERRA AZUL LTDA"));
        const QString period = viewer.sPeriodoContabil;
        QVERIFY2(period == periodo(before) || period == periodo(after), qPrintable(period));
        // The report's company stays a dash until RelatorioBeforePrint copies the viewer's company
        // and period into it.
        QCOMPARE(viewer.Relatorio.empresa, QStringLiteral("-"));
        viewer.RelatorioBeforePrint();
        QCOMPARE(viewer.Relatorio.empresa, viewer.sEmpresaContabil);
        QCOMPARE(viewer.Relatorio.periodo, period);
    }

    void printedReportHoldsEveryRowAndTheWholeDescription()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("This computer has a default printer: the report would go to paper.");
        QList<Inconsistencia> items;
        // Row r has r × 9 words, so row 40 carries 360 words; the descriptions grow until rows
        // must span page breaks.
        for (int r = 1; r <= 40; ++r) {
            QStringList words;
            for (int w = 1; w <= r * 9; ++w)
                words.append(QStringLiteral("r%1w%2").arg(r).arg(w));
            items.append({7, QDate(2024, 3, 1).addDays(r), QStringLiteral("CHAVE-%1").arg(r),
                          QStringLiteral("NFE"), QStringLiteral("DOC%1").arg(1000 + r),
                          QStringLiteral("Conta contábil ausente: ") + words.join(' ')});
        }
        // One band longer than a page: one word per line.
        QStringList lines;
        // 320 one-word lines in a single row, enough to run past the end of a page.
        for (int w = 1; w <= 320; ++w)
            lines.append(QStringLiteral("r41w%1").arg(w));
        items.append({7, QDate(2024, 4, 30), "CHAVE-41", "CTE", "DOC1041", lines.join('\n')});
        for (const Inconsistencia& item : items)
            insere(item);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("relatorio.pdf"));
        int asked = 0;
        // Returns the temporary file and counts how often it is asked.
        Viewer::setPdfFileChooser([&](QWidget*) {
            ++asked;
            return file;
        });
        // The one question about the missing printer is answered Yes, which leads to exactly one
        // call to the chooser.
        ui::PromptScript prompts({ui::PromptButton::Yes});
        const QDate before = QDate::currentDate();
        {
            Viewer viewer;
            viewer.show();
            QCOMPARE(viewer.B_Imprime->text(), QStringLiteral("&Imprime"));
            QCOMPARE(viewer.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
            QTest::mouseClick(viewer.B_Imprime, Qt::LeftButton);
        }
        const QDate after = QDate::currentDate();
        Viewer::setPdfFileChooser({});
        QCOMPARE(prompts.texts(), QStringList{Viewer::semImpressora()});
        QCOMPARE(prompts.requests().first().icon, ui::PromptIcon::Question);
        QCOMPARE(asked, 1);

        const QString text = pdfText(file);
        QStringList pages = text.split(QLatin1Char('\f'));
        // Splitting on form feeds leaves an empty piece after the last page's form feed.
        pages.removeLast(); // after the last page's form feed
        QVERIFY2(pages.size() >= 4, qPrintable(QString::number(pages.size())));
        for (int p = 0; p < pages.size(); ++p) {
            const QString& page = pages.at(p);
            QVERIFY(page.contains(QStringLiteral("Relação Inconsistências Contabilização")));
            QVERIFY(page.contains(QStringLiteral("Empresa: FRIGORÍFICO SERRA AZUL LTDA")));
            QVERIFY(page.contains(QStringLiteral("Período: ")));
            QVERIFY(page.contains(QStringLiteral("Emissão: ") + before.toString("dd/MM/yyyy")) ||
                    page.contains(QStringLiteral("Emissão: ") + after.toString("dd/MM/yyyy")));
            // Each page carries its own number, matching its position in the file.
            QVERIFY2(page.contains(QStringLiteral("Pag.: %1").arg(p + 1)), qPrintable(page));
            QVERIFY(semEspacos(page).contains(
                QStringLiteral("EmpresaDataChaveEspécieDocumentoDescrição")));
        }
        const QString compact = semEspacos(text);
        const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")));
        for (const Inconsistencia& item : items) {
            // Each key and document appears once, so no row is repeated or lost across a page
            // break.
            QCOMPARE(text.count(wholeWord(item.chave)), 1);
            QCOMPARE(text.count(wholeWord(item.documento)), 1);
            QVERIFY(text.contains(item.data.toString(QStringLiteral("dd/MM/yyyy"))));
            // Other descriptions are compared without whitespace, because wrapping inserts line
            // breaks; CHAVE-41's lines must instead appear in order among the text's words.
            if (item.chave != "CHAVE-41")
                QVERIFY2(compact.contains(semEspacos(item.descricao)), qPrintable(item.chave));
            else
                QVERIFY(inOrder(item.descricao.split('\n'), words));
        }
        // The long band went on over at least one more page, each line once.
        QVERIFY(pages.filter(QStringLiteral("r41w")).size() >= 2);
        // Exactly 320 of the long row's words: each of its lines was printed once over the pages
        // it spans.
        QCOMPARE(words.filter(QRegularExpression(QStringLiteral("^r41w\\d+$"))).size(), 320);
    }

    // Prints and then closes within the same modal, so the printed rows are those the viewer wrote
    // to the table; one form feed means one page.
    void printingBeforeClosingPrintsEveryRow()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("This computer has a default printer: the report would go to paper.");
        registra({7, QDate(2024, 3, 5), "NF-2", "NFE", "2002", "Sem conta de receita"});
        registra({7, QDate(2024, 3, 6), "NF-3", "NFE", "2003", "Sem conta de custo"});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("inconsistencias.pdf"));
        Viewer::setPdfFileChooser([&](QWidget*) { return file; });
        ui::PromptScript prompts({ui::PromptButton::Yes});
        bool closedByItself = false;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* viewer = qobject_cast<Viewer*>(modal);
            QVERIFY(viewer);
            QVERIFY(QTest::qWaitForWindowActive(modal));
            QTest::mouseClick(viewer->B_Imprime, Qt::LeftButton);
            QTest::keyClick(viewer->Grid_Inconsistencia, Qt::Key_Escape);
            closedByItself = !modal->isVisible();
        });
        m_erro->Translate(nullptr, db::DbError(erroContabil));
        Viewer::setPdfFileChooser({});
        QVERIFY(closedByItself);
        QCOMPARE(watcher.seen, 1);
        QCOMPARE(tableCount(), QVariant(0));
        const QString text = pdfText(file);
        QCOMPARE(text.count(QLatin1Char('\f')), 1);
        // With -raw, the fields of a row come out in drawing order separated by single spaces.
        QVERIFY(text.contains(QStringLiteral("NF-2 NFE 2002 Sem conta de receita")));
        QVERIFY(text.contains(QStringLiteral("NF-3 NFE 2003 Sem conta de custo")));
    }

    void declinedPdfWritesNothing()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("This computer has a default printer.");
        insere({7, QDate(2024, 3, 5), "NF-2", "NFE", "2002", "Sem conta"});
        int asked = 0;
        Viewer::setPdfFileChooser([&](QWidget*) {
            ++asked;
            return QString();
        });
        // The first click is answered No, so the chooser is not asked; the second is answered Yes,
        // and the chooser returns an empty name.
        ui::PromptScript prompts({ui::PromptButton::No, ui::PromptButton::Yes});
        Viewer viewer;
        viewer.B_ImprimeClick(); // No
        QCOMPARE(asked, 0);
        viewer.B_ImprimeClick(); // Yes, then no file chosen
        QCOMPARE(asked, 1);
        Viewer::setPdfFileChooser({});
        // Both clicks asked the same no-printer question.
        QCOMPARE(prompts.texts(), (QStringList{Viewer::semImpressora(), Viewer::semImpressora()}));
    }

private:
    void registra(const Inconsistencia& item)
    {
        // Goes through the package's registra_inconsistencia, which holds the row until the viewer
        // writes it to the table.
        m_db->exec(QStringLiteral("BEGIN KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL."
                                  "registra_inconsistencia(:e, :d, :c, :es, :doc, :descr); END;"),
                   binds(item));
    }
    void insere(const Inconsistencia& item)
    {
        // Writes straight to the table, bypassing the package.
        m_db->exec(QStringLiteral("insert into KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                  "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, "
                                  "DESCRICAO_ERRO) values (:e, :d, :c, :es, :doc, :descr)"),
                   binds(item));
    }
    static QVariantMap binds(const Inconsistencia& item)
    {
        // The date is bound as a datetime at midnight.
        return {{"e", item.empresa},     {"d", QDateTime(item.data, QTime(0, 0))},
                {"c", item.chave},       {"es", item.especie},
                {"doc", item.documento}, {"descr", item.descricao}};
    }
    QVariant tableCount() const
    {
        // Returned as a QVariant, so tests compare it with QVariant(int).
        return m_db->value(
            QStringLiteral("select count(*) from KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    }
    // The PDF's text in drawing order, pages ended by form feeds; empty when
    // it cannot be read.
    static QString pdfText(const QString& file)
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // When the program is missing, the start below fails too and an empty text is returned, so
        // the checks on it fail.
        if (pdftotext.isEmpty())
            qWarning("pdftotext (poppler-utils) is missing: run scripts/setup");
        QProcess process;
        // -raw keeps the content in drawing order, and the dash sends the text to standard output.
        process.start(pdftotext, {QStringLiteral("-raw"), file, QStringLiteral("-")});
        if (!process.waitForFinished() || process.exitCode() != 0)
            return QString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    static int viewersAlive()
    {
        int alive = 0;
        // Deleted viewers are no longer top-level widgets, so zero means every viewer was
        // destroyed.
        for (QWidget* widget : QApplication::topLevelWidgets())
            alive += qobject_cast<Viewer*>(widget) ? 1 : 0;
        return alive;
    }
    static QString periodo(const QDate& date)
    {
        // One day as both ends, for example 05/03/2024 a 05/03/2024.
        const QString text = date.toString(QStringLiteral("dd/MM/yyyy"));
        return text + QStringLiteral(" a ") + text;
    }
    static QStringList gridRows(Viewer* viewer)
    {
        const ui::DatasetModel* model = viewer->DS_Inconsistencia;
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells.append(model->index(r, c).data().toString());
            // Cells are joined with '|', in the form of the expected strings in
            // viewerShowsTheRecordedRows.
            rows.append(cells.join('|'));
        }
        return rows;
    }

    std::unique_ptr<ErpTestDatabase> m_db;
    std::unique_ptr<TF_Erro> m_erro;
};

QTEST_MAIN(TstInconsistencia)
#include "tst_inconsistencia.moc"
