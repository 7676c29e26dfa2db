/*
 * Loads the module's shared library with QLibrary and calls it only through resolved function
 * pointers, the way a host would. One test lists the library's dynamic symbols with nm and expects
 * exactly three defined functions besides the linker's own. The calling-sequence test checks
 * several things in turn. The global objects appear under a top-level widget named
 * ModuleApplication only after the first DBSync. The low byte of Ex_F_ParametroPCP's second
 * argument picks a non-modal or a modal window. A database error inside DBSync reaches the caller
 * as a std::exception. LibExit closes the windows and removes that widget.
 */
#include "ModalWatcher.h"
#include "ModuleTestDatabase.h"
#include "module/ModuleExports.h"

#include <QLibrary>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

// The module as the host sees it: the shared library, loaded at run time.
class TstExports : public QObject {
    Q_OBJECT

private slots:
    void exportsExactlyTheThreeEntryPoints()
    {
        QProcess nm;
        // With -D and --defined-only, nm prints one "address type name" line for each dynamic
        // symbol the library defines.
        nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                        QStringLiteral(MODULE_LIBRARY)});
        QVERIFY(nm.waitForFinished());
        QCOMPARE(nm.exitCode(), 0);
        QStringList functions;
        for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n')) {
            const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
            // Only lines of three fields carry a symbol name; blank lines split into no fields and
            // are skipped.
            if (parts.size() == 3)
                functions.append(parts[2]);
        }
        // Symbols the linker defines in every shared object.
        for (const char* linkerSymbol : {"_init", "_fini", "__bss_start", "_edata", "_end"})
            functions.removeAll(QLatin1String(linkerSymbol));
        // Sorting removes any dependence on nm's output order, since QStringList comparison is
        // positional.
        functions.sort();
        QCOMPARE(functions, (QStringList{"DBSync", "Ex_F_ParametroPCP", "LibExit"}));
    }

    void hostCallingSequence()
    {
        // The in-memory database stands in for the host's connection; its handle goes to DBSync as
        // a plain integer.
        ModuleTestDatabase database(QStringLiteral(":memory:"), true);
        QLibrary library(QStringLiteral(MODULE_LIBRARY));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        const auto dbSync = reinterpret_cast<DBSyncFunction>(library.resolve("DBSync"));
        const auto exF =
            reinterpret_cast<ExFParametroPCPFunction>(library.resolve("Ex_F_ParametroPCP"));
        const auto libExit = reinterpret_cast<LibExitFunction>(library.resolve("LibExit"));
        QVERIFY(dbSync && exF && libExit);

        // Loading creates nothing: the global objects come with the first call,
        // once every static of the module is initialised.
        QVERIFY(!moduleOwner());
        // The handle travels as std::intptr_t because that is the type the entry point takes; the
        // other two arguments are zero here.
        dbSync(0, reinterpret_cast<std::intptr_t>(database.handle()), 0);
        QWidget* owner = moduleOwner();
        QVERIFY(owner);
        QStringList globals;
        for (QObject* child : owner->children())
            globals.append(child->objectName());
        // Children are compared in order, so this also checks the order in which the first call
        // creates the objects.
        QCOMPARE(globals, (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                       "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"}));

        // Only the low byte counts: 0x100 is non-modal and returns at once.
        exF(0, 0x100);
        // A non-modal call returns with its window still shown, so exactly one list window is
        // visible.
        QCOMPARE(visibleListWindows(), 1);

        // An offset of 0.2 exceeds the 0.125-day agreement bound tested in tst_module, so the
        // modal call shows a warning instead of the list.
        database.setClockOffset(0.2);
        QString message;
        {
            // The watcher's callback receives each modal window; only a message box's text is
            // kept.
            ModalWatcher watcher([&message](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    message = box->text();
            });
            exF(0, 0x7F01);
            QCOMPARE(watcher.seen, 1);
            QCOMPARE(watcher.seenClass, QStringLiteral("QMessageBox"));
        }
        QCOMPARE(message,
                 QStringLiteral("Data/hora do servidor é muito diferente do computador local."));

        database.setClockOffset(0);
        {
            ModalWatcher watcher;
            // With the clocks agreeing again, the modal call's single modal window is the
            // parameter list itself.
            exF(0, 1);
            QCOMPARE(watcher.seen, 1);
            QCOMPARE(watcher.seenTitle, QStringLiteral("Parâmetros Módulo Produção"));
        }
        // The modal list is closed before exF returns, so only the earlier non-modal window is
        // counted.
        QCOMPARE(visibleListWindows(), 1); // the non-modal one is still open

        // An error of an entry point reaches the caller.
        database.exec(QStringLiteral("drop table KAVRO.KAVRO_SESSION"));
        try {
            // With the session table dropped, the handover query fails and the exception must
            // propagate out of the library into this frame.
            dbSync(0, reinterpret_cast<std::intptr_t>(database.handle()), 0);
            QFAIL("DBSync did not fail");
        } catch (const std::exception& e) {
            QVERIFY2(QString::fromUtf8(e.what()).startsWith(QStringLiteral("ORA-00942")), e.what());
        }

        libExit();
        // LibExit closes the non-modal window left open above and deletes the owner widget.
        QCOMPARE(visibleListWindows(), 0);
        QVERIFY(!moduleOwner());
        QVERIFY(library.unload());
    }

    // LibExit must cope with a module that never created its owner widget.
    void exitWithoutAnyCallIsHarmless()
    {
        QLibrary library(QStringLiteral(MODULE_LIBRARY));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        const auto libExit = reinterpret_cast<LibExitFunction>(library.resolve("LibExit"));
        QVERIFY(libExit);
        libExit();
        QVERIFY(!moduleOwner());
        QVERIFY(library.unload());
    }

private:
    static QWidget* moduleOwner()
    {
        // The owner is found by object name among top-level widgets; before the first call and
        // after LibExit there is none, and nullptr is returned.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("ModuleApplication"))
                return widget;
        }
        return nullptr;
    }

    static int visibleListWindows()
    {
        int count = 0;
        // Parameter list windows are recognised by their title, and only visible ones are counted.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() &&
                widget->windowTitle() == QStringLiteral("Parâmetros Módulo Produção"))
                ++count;
        }
        return count;
    }
};

QTEST_MAIN(TstExports)
#include "tst_exports.moc"
