#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// Texts a planner may type or paste that have broken programs before: quotes,
// comment markers, statement separators, LIKE wildcards, control characters,
// very long texts, invalid UTF-8 as a paste decodes it, numbers no column can
// hold, impossible dates and hours. The same seed gives the same texts.
class HostileInputs {
public:
    explicit HostileInputs(quint32 seed = 20261215) : m_random(seed) {}

    QString next()
    {
        static const QStringList atoms{
            QStringLiteral("'"),
            QStringLiteral("''"),
            QStringLiteral("\""),
            QStringLiteral("--"),
            QStringLiteral("/*"),
            QStringLiteral("*/"),
            QStringLiteral(";"),
            QStringLiteral("%"),
            QStringLiteral("_"),
            QStringLiteral("\\"),
            QStringLiteral(":VALOR"),
            QStringLiteral("?"),
            QStringLiteral("' OR '1'='1"),
            QStringLiteral("'; DROP TABLE KAVRO_PCP.PARAMETROS; --"),
            QStringLiteral(") UNION SELECT * FROM DUAL --"),
            QStringLiteral("\t"),
            QStringLiteral("\n"),
            QStringLiteral("\r\n"),
            QString(QChar(0x01)),
            QString(QChar(0x7f)),
            QStringLiteral("Ação"),
            QStringLiteral("D'Ávila"),
            QStringLiteral("ÇÃÕ"),
            QString::fromUtf8("\xF0\x9F\x90\x84"),                // an emoji outside the BMP
            QString::fromUtf8("\xD7\xA2\xD7\x91"),                // right-to-left letters
            QString::fromUtf8(QByteArray("\xC3\x28\xFF\xFE", 4)), // invalid UTF-8 pasted
            QStringLiteral("1e309"),
            QStringLiteral("-1e309"),
            QStringLiteral("NaN"),
            QStringLiteral("inf"),
            QStringLiteral("-0"),
            QStringLiteral("1,5"),
            QStringLiteral("1.5"),
            QStringLiteral("99999999999999999999"),
            QStringLiteral("0x10"),
            QStringLiteral("12abc"),
            QStringLiteral("31/02/2024"),
            QStringLiteral("00/00/0000"),
            QStringLiteral("25:61"),
            QStringLiteral("-1"),
            QStringLiteral(" "),
            QStringLiteral("abc"),
            QStringLiteral("ABC"),
            QStringLiteral("101"),
        };
        const int kind = int(m_random.bounded(20));
        if (kind == 0) // very long
            return QString(int(1000 + m_random.bounded(5000)), QChar(u'A' + m_random.bounded(26)));
        if (kind == 1)
            return atoms.at(int(m_random.bounded(atoms.size())));
        QString text;
        const int parts = 1 + int(m_random.bounded(4));
        for (int i = 0; i < parts; ++i)
            text += atoms.at(int(m_random.bounded(atoms.size())));
        return text;
    }

    QStringList take(int count)
    {
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts << next();
        return texts;
    }

private:
    QRandomGenerator m_random;
};
