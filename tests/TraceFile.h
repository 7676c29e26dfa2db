#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Points ERPDB_TRACE at a fresh file for as long as it lives, so that the
// connections made meanwhile write their statement trace there; the
// variable's previous value comes back afterwards. Make it before the
// database whose statements are to be seen: a connection reads the variable
// once, when it is made.
class TraceFile {
public:
    struct Line {
        QString statement;      // as traced, without the "(in block) " mark
        QStringList parameters; // ":NAME" each
        bool failed = false;
    };

    TraceFile();
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    QString path() const;
    QList<Line> lines() const;

    // Whether a traced statement contains `text` (blanks collapsed, as the
    // trace writes them) and names every one of `parameters`.
    bool hasStatement(const QString& text, const QStringList& parameters) const;

    // The traced statements in which `value` (trimmed) stands as data: inside
    // a quoted text, or as a number or a word of its own, compared ignoring
    // case. Empty when the value only ever went to the database bound.
    QStringList carrying(const QString& value) const;
    // From now on carrying() looks only at statements traced after this call,
    // so that a value typed next is not confused with the same number or word
    // in a statement run earlier (a window's opening).
    void ignoreSoFar();

private:
    qsizetype m_ignored = 0;
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// Fails the running Qt test when a traced statement holds `value`, naming them.
#define VERIFY_NOT_TRACED(trace, value)                                                            \
    do {                                                                                           \
        const QString value_ = (value);                                                            \
        const QStringList carrying_ = (trace).carrying(value_);                                    \
        QVERIFY2(                                                                                  \
            carrying_.isEmpty(),                                                                   \
            qPrintable(                                                                            \
                QStringLiteral("\"%1\" pasted into: %2").arg(value_, carrying_.join(u'\n'))));     \
    } while (false)

// Fails the running Qt test unless a traced statement contains `text` and
// names the parameter.
#define VERIFY_TRACED(trace, text, parameter)                                                      \
    QVERIFY2((trace).hasStatement(text, {parameter}),                                              \
             qPrintable(                                                                           \
                 QStringLiteral("not traced with %1: %2").arg(QString(parameter), QString(text))))
