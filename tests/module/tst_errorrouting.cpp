/*
 * Checks that exceptions thrown from widget event handlers, slots connected through ErrorRouter, a
 * modal dialog's key handler and ErrorRouter::run reach the installed error handler without ending
 * the window, the slot or the modal loop. Each test starts with a handler that appends the routed
 * message to m_handled, and cleanup removes the handler and empties the list. The last two tests
 * cover the paths where no handler is set and where the handler itself throws.
 */
#include "ModalWatcher.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/ModuleDialog.h"
#include "platform/ui/ModuleWidget.h"
#include "platform/ui/PromptScript.h"

#include <QPushButton>
#include <QTest>

namespace {

// Raises from its own event handlers, as a window's code may.
class FailingWidget : public ui::ModuleWidget {
protected:
    void keyPressEvent(QKeyEvent*) override
    {
        // The test expects this exact text in m_handled, so it must match the comparison below.
        throw db::DbError(QStringLiteral("ORA-00001: unique constraint (KAVRO.X) violated"));
    }
    // Abort is expected to be swallowed: the test checks it adds nothing to m_handled.
    void mousePressEvent(QMouseEvent*) override { throw db::Abort(); }
};

class FailingDialog : public ui::ModuleDialog {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Only F5 throws; other keys fall through to the base class so the dialog keeps its usual
        // key handling.
        if (event->key() == Qt::Key_F5)
            throw std::runtime_error("falhou");
        ui::ModuleDialog::keyPressEvent(event);
    }
};

} // namespace

class TstErrorRouting : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ui::ErrorRouter::setHandler(
            [this](const std::exception& e) { m_handled.append(ui::ErrorRouter::messageOf(e)); });
    }
    void cleanup()
    {
        // Clearing the handler keeps a test's captured `this` from being called after that test
        // ends.
        ui::ErrorRouter::setHandler({});
        m_handled.clear();
    }

    void eventHandlerErrorsReachTheHandler()
    {
        FailingWidget widget;
        widget.show();
        QTest::keyClick(&widget, Qt::Key_A);
        QTest::mouseClick(&widget, Qt::LeftButton); // Abort: silent
        QCOMPARE(m_handled, QStringList{"ORA-00001: unique constraint (KAVRO.X) violated"});
        // The exceptions must not close or hide the widget.
        QVERIFY(widget.isVisible());
    }

    void guardedSlotErrorsReachTheHandler()
    {
        QPushButton button;
        int clicks = 0;
        ui::ErrorRouter::connect(&button, &QPushButton::clicked, &button, [&clicks](bool) {
            ++clicks;
            throw db::DbError(
                QStringLiteral("ORA-02292: integrity constraint violated - child record found"));
        });
        button.click();
        button.click();
        // Both clicks run the slot, so the first throw does not disconnect it.
        QCOMPARE(clicks, 2);
        QCOMPARE(m_handled.size(), 2);
        QCOMPARE(m_handled.first(),
                 QStringLiteral("ORA-02292: integrity constraint violated - child record found"));
    }

    void modalLoopKeepsRunningAfterAnError()
    {
        FailingDialog dialog;
        int stepsInLoop = 0;
        // The watcher sends F5 from inside the running modal loop and then closes the dialog,
        // which lets showModal return.
        ModalWatcher watcher([&](QWidget* modal) {
            QTest::keyClick(modal, Qt::Key_F5);
            ++stepsInLoop;
            QVERIFY(modal->isVisible());
        });
        dialog.showModal();
        QCOMPARE(stepsInLoop, 1);
        QCOMPARE(m_handled, QStringList{"falhou"});
    }

    void withoutHandlerAPlainMessageIsShown()
    {
        ui::ErrorRouter::setHandler({});
        ui::PromptScript prompts;
        ui::ErrorRouter::run(
            [] { throw db::DbError(QStringLiteral("ORA-00942: table or view does not exist")); });
        // With no handler set, the message goes to a prompt, which the PromptScript captures for
        // inspection.
        QCOMPARE(prompts.texts(), QStringList{"ORA-00942: table or view does not exist"});
        QCOMPARE(prompts.requests().first().icon, ui::PromptIcon::Error);
    }

    void failingHandlerDoesNotEscape()
    {
        int calls = 0;
        ui::ErrorRouter::setHandler([&calls](const std::exception&) {
            ++calls;
            throw std::runtime_error("again");
        });
        ui::ErrorRouter::run([] { throw std::runtime_error("first"); });
        ui::ErrorRouter::run([] { throw std::runtime_error("second"); });
        // The handler throws both times, and the second call still happens, so its exception did
        // not leave the first run.
        QCOMPARE(calls, 2);
    }

private:
    QStringList m_handled;
};

QTEST_MAIN(TstErrorRouting)
#include "tst_errorrouting.moc"
